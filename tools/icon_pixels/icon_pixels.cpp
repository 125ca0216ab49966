// icon_pixels OUTPUT.cpp IMAGE.png...: writes the images as C++ arrays of
// premultiplied ARGB pixels, the form Qt keeps window icons in, so that the
// program decodes no PNG at start-up. The output defines
// platform::qt::iconPixels() (platform/qt/icon_pixels.h).

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_pixels OUTPUT.cpp IMAGE.png...\n");
        return 2;
    }
    std::string arrays;
    std::string table;
    for (int i = 2; i < argc; ++i) {
        QImageReader reader(QString::fromLocal8Bit(argv[i]));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "icon_pixels: cannot read %s: %s\n", argv[i], qPrintable(reader.errorString()));
            return 1;
        }
        const std::string name = "kImage" + std::to_string(i - 2);
        arrays += "alignas(16) constexpr std::uint32_t " + name + "[] = {";
        long n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, ++n) {
                char pixel[24];
                std::snprintf(pixel, sizeof pixel, "%s0x%08x", n == 0 ? "\n    " : n % 8 ? ", " : ",\n    ", line[x]);
                arrays += pixel;
            }
        }
        arrays += "};\n";
        table += "    {" + std::to_string(image.width()) + ", " + std::to_string(image.height()) + ", " + name + "},\n";
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Written by icon_pixels from the icon's PNG files; premultiplied ARGB.\n"
           "#include \"platform/qt/icon_pixels.h\"\n\n"
           "#include <array>\n#include <cstdint>\n\n"
           "namespace platform::qt {\nnamespace {\n\n"
        << arrays << "\nconstexpr std::array<IconPixels, " << argc - 2 << "> kImages = {{\n"
        << table << "}};\n\n}  // namespace\n\n"
           "std::span<const IconPixels> iconPixels() { return kImages; }\n\n}  // namespace platform::qt\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
