// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the window's message boxes and dialogs in place of a user.

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "frontend/app/prompts.h"

namespace qlix {

class FakePrompts final : public WindowPrompts {
public:
    void ShowMessage(QWidget*, const QString& text) override { messages.push_back(text); }
    bool AskYesNo(QWidget*, const QString& text) override {
        questions.push_back(text);
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The dialog is "shown": the handler acts as the user, and a dialog it leaves open is
    // closed as by Esc.
    void RunDialog(QDialog& dialog) override {
        dialogs.push_back(dialog.objectName());
        bool finished = false;
        const auto connection =
            QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
        if (on_dialog) on_dialog(dialog);
        if (!finished) dialog.reject();
        QObject::disconnect(connection);
    }
    bool OpenDocument(const QString& path) override {
        documents.push_back(path);
        return true;
    }

    std::vector<QString> messages;
    std::vector<QString> questions;
    std::deque<bool> answers;
    std::vector<QString> dialogs;
    std::vector<QString> documents;
    std::function<void(QDialog&)> on_dialog;
};

}  // namespace qlix
