// SPDX-License-Identifier: MIT
// A few thousand random and mutated project files through the reader (the fuzz target
// project_file_fuzz runs as many as asked).
#include "ProjectFileFuzz.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProjectFileFuzz, ReaderTakesAnyFile) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    projectfuzz::Mutator m(20261214);
    for (int run = 0; run < 3000; ++run) {
        const QByteArray bytes = m.next();
        const std::string fault = projectfuzz::checkOne(in, out, bytes, run % 100 == 0);
        ASSERT_TRUE(fault.empty()) << "run " << run << ": " << fault << "\nfile: "
                                   << bytes.left(300).toPercentEncoding().toStdString();
    }
}

} // namespace
