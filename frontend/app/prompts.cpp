// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/prompts.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "frontend/core/app_info.h"

namespace qlix {

void QtPrompts::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void QtPrompts::ShowFailure(QWidget* parent, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok,
                    parent);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

bool QtPrompts::AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompts::AskChoice(QWidget* parent, const QString& text, const QString& first,
                          const QString& second, bool first_is_default) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), text,
                    QMessageBox::NoButton, parent);
    QPushButton* first_button = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* second_button = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(first_is_default ? first_button : second_button);
    box.setEscapeButton(second_button);
    box.exec();
    return box.clickedButton() == first_button;
}

void QtPrompts::RunDialog(QDialog& dialog) { dialog.exec(); }

bool QtPrompts::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace qlix
