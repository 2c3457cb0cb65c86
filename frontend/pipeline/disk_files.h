// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pipeline's file operations on the real file system.

#include "frontend/pipeline/pipeline_ports.h"

namespace qlix {

// Holds no state of its own: each call asks the disk afresh, so an answer can be out of date by
// the next call.
class DiskFiles final : public PipelineFiles {
public:
    bool Exists(const QString& path) override;
    std::optional<QString> WriteWhole(const QString& path, const QByteArray& bytes) override;
    // True when nothing is left at the path, also when nothing was there before.
    bool Remove(const QString& path) override;
    bool MakeFolder(const QString& path) override;
    std::optional<QByteArray> ReadStart(const QString& path, qint64 max_bytes) override;
    std::optional<QDateTime> LastModified(const QString& path) override;
    // A file no longer than max_bytes comes back whole.
    std::optional<QByteArray> ReadEnd(const QString& path, qint64 max_bytes) override;
    std::optional<qint64> Size(const QString& path) override;
    bool Copy(const QString& from, const QString& to) override;
    std::optional<QString> ShortPath(const QString& path) override;
};

}  // namespace qlix
