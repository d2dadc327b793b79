// The Camera Info File reader (.CIF). A file is taken exactly when it is a
// whole file as the console writes it: 368 bytes, a count of 91 and values
// 0..255. A taken file gives 91 bytes that the writer turns back into the
// very same file; a refused one always says why. The same holds when the
// bytes come from disk.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cameraui/CifFile.h"

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

std::uint32_t uint32At(const std::uint8_t *p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// What the reader must decide, stated on its own.
bool wellFormed(const std::uint8_t *data, std::size_t size) {
    if (size != 368 || uint32At(data) != 91)
        return false;
    for (std::size_t i = 4; i < size; i += 4)
        if (uint32At(data + i) > 255)
            return false;
    return true;
}

QTemporaryDir *scratch = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    scratch = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString error;
    const auto parsed = cameraui::ParseCif(bytes, error);
    check(parsed.has_value() == wellFormed(data, size));
    if (parsed) {
        check(parsed->size() == 91);
        for (int v : *parsed)
            check(v >= 0 && v <= 255);
        check(cameraui::CifBytes(*parsed) == bytes);
    } else {
        check(!error.isEmpty());
    }

    // The file reader decides the same as the byte reader.
    const QString path = scratch->filePath(QStringLiteral("input.CIF"));
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(bytes) == bytes.size());
    file.close();
    QString fileError;
    const auto loaded = cameraui::LoadCif(path, fileError);
    check(loaded == parsed);
    check(loaded.has_value() || !fileError.isEmpty());
    return 0;
}
