// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/prompts.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "frontend/core/app_info.h"

namespace qlix {

namespace {

// Shows the program's modal boxes through Qt and answers with what the user chose. Each box opened
// here blocks in exec() until it is closed, and its main text first passes through
// WithBreakablePaths, so a long path can wrap. The limit below decides which words get break
// points: a run of 40 characters is left alone, one of 41 is not.
constexpr qsizetype kLongestUnbrokenRun = 40;

}  // namespace

// Copies the text word by word, keeping the blanks as they are. The result can hold invisible
// characters, so it is for display only and no longer usable as a path.
QString WithBreakablePaths(const QString& text) {
    QString broken;
    broken.reserve(text.size() + text.size() / 8);
    qsizetype run = 0;  // characters since the last blank
    qsizetype word_start = 0;
    // Runs one step past the end so that the last word is flushed too; the size test comes first
    // and keeps text[i] from being read there.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i].isSpace();
        if (!end) {
            ++run;
            continue;
        }
        const QStringView word = QStringView(text).mid(word_start, i - word_start);
        if (run > kLongestUnbrokenRun) {
            for (const QChar ch : word) {
                broken += ch;
                if (ch == u'\\' || ch == u'/') broken += QChar(0x200B);
            }
        } else {
            broken += word;
        }
        if (i < text.size()) broken += text[i];
        run = 0;
        word_start = i + 1;
    }
    return broken;
}

void QtPrompts::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kAppTitle), WithBreakablePaths(text),
                    QMessageBox::Ok, parent);
    box.exec();
}

void QtPrompts::ShowFailure(QWidget* parent, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle), WithBreakablePaths(text),
                    QMessageBox::Ok, parent);
    // With empty details the box gets no button for opening them.
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

bool QtPrompts::AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), WithBreakablePaths(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompts::AskChoice(QWidget* parent, const QString& text, const QString& first,
                          const QString& second, bool first_is_default) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), WithBreakablePaths(text),
                    QMessageBox::NoButton, parent);
    QPushButton* first_button = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* second_button = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(first_is_default ? first_button : second_button);
    // Esc or closing the box counts as the second button, so both give false.
    box.setEscapeButton(second_button);
    box.exec();
    // Buttons added by text have no standard code for exec() to return, so the clicked button
    // itself is compared.
    return box.clickedButton() == first_button;
}

void QtPrompts::RunDialog(QDialog& dialog) { dialog.exec(); }

bool QtPrompts::OpenDocument(const QString& path) {
    // fromLocalFile encodes characters such as # that a URL would read as syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace qlix
