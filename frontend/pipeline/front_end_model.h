// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The front end's model: everything the main window shows and the pipeline works on, in one
// place, with a signal for the views. The window shows it and writes the user's edits into
// it; the pipeline's procedures change its state in place; whoever changes it then calls
// NotifyChanged, which tells the views when something did change.

#include <QObject>

#include "frontend/pipeline/pipeline.h"

namespace qlix {

class FrontEndModel : public QObject {
    Q_OBJECT

public:
    explicit FrontEndModel(QObject* parent = nullptr);

    const FrontEndState& State() const { return state_; }
    // For a change in place; NotifyChanged afterwards.
    FrontEndState& MutableState() { return state_; }

    // Emits changed when the state differs from what the views were last told.
    void NotifyChanged();

signals:
    void changed();

private:
    FrontEndState state_;
    FrontEndState notified_;
};

}  // namespace qlix
