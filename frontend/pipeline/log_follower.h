// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Following the pipeline log while programs write to it, for the log window.

#include <QByteArray>
#include <QString>

namespace qlix {

class LogFollower {
public:
    // On the first read at most the last max_first_bytes are taken, from a line start.
    explicit LogFollower(QString path, qint64 max_first_bytes = 256 * 1024);

    struct Update {
        QByteArray bytes;        // whole lines added since the last read
        bool restarted = false;  // the log was started afresh: drop what was shown
    };

    // What was added since the last read. A line still being written waits for its line end
    // while the log grows; once the log stands still it is taken as it is, so a prompt
    // without line end still shows.
    Update ReadNew();

private:
    QString path_;
    qint64 max_first_bytes_;
    qint64 offset_ = -1;  // read up to here; -1 before the first read
    qint64 last_size_ = -1;
};

// Log bytes as text: a line that is valid UTF-8 as such, any other line (the generator's
// picture bytes) as code page 437 draws it, byte 0 as a blank.
QString LogText(const QByteArray& bytes);

}  // namespace qlix
