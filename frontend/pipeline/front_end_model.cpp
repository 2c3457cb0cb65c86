// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/front_end_model.h"

namespace qlix {

// Emits changed only for a real difference, storing the new copy first so that nested calls stay
// quiet.
FrontEndModel::FrontEndModel(QObject* parent) : QObject(parent) {}

void FrontEndModel::NotifyChanged() {
    if (state_ == notified_) return;
    notified_ = state_;
    emit changed();
}

}  // namespace qlix
