// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths the front end builds: a folder and a name joined by the separator of the platform the
// path is meant for (a batch file's lines take backslashes, a shell script's slashes).

#include <QString>

#include "settings/frontend_dofile.h"

namespace qlix {

// dir, the platform's separator, name.
inline QString JoinPath(Platform platform, const QString& dir, const QString& name) {
    return dir + (platform == Platform::Windows ? u'\\' : u'/') + name;
}

}  // namespace qlix
