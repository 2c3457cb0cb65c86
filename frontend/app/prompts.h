// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's modal moments: message boxes, modal dialogs and opening a document. Behind an
// interface so that tests answer them instead of a user; QtPrompts is the real one.

#include <QString>

class QDialog;
class QWidget;

namespace qlix {

// The text with a break allowed after each separator of a long path (a zero-width space),
// so that a message box wraps the path within its width instead of growing wider than the
// screen or cutting it off. Words of ordinary length are left as they are.
QString WithBreakablePaths(const QString& text);

class WindowPrompts {
public:
    virtual ~WindowPrompts() = default;
    // An OK box captioned with the application title.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // An OK box that reports a failure: the text (the cause first) and, when there are any,
    // details in a part the user opens and scrolls, so the box fits the screen however long
    // they are.
    virtual void ShowFailure(QWidget* parent, const QString& text, const QString& details) {
        (void)details;
        ShowMessage(parent, text);
    }
    // A Yes/No box captioned with the application title; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
    // A question with two buttons of its own; true for the first. `first_is_default`: which
    // of them Enter presses.
    virtual bool AskChoice(QWidget* parent, const QString& text, const QString& first,
                           const QString& second, bool first_is_default) {
        (void)first;
        (void)second;
        (void)first_is_default;
        return AskYesNo(parent, text);
    }
    // Shows the dialog modally and returns when it is closed.
    virtual void RunDialog(QDialog& dialog) = 0;
    // Opens a document with its associated program; false when that failed.
    virtual bool OpenDocument(const QString& path) = 0;
};

class QtPrompts final : public WindowPrompts {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowFailure(QWidget* parent, const QString& text, const QString& details) override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    bool AskChoice(QWidget* parent, const QString& text, const QString& first,
                   const QString& second, bool first_is_default) override;
    void RunDialog(QDialog& dialog) override;
    bool OpenDocument(const QString& path) override;
};

}  // namespace qlix
