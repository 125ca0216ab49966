// fairness_chart OUT.svg [DRAWS]: how often each of the 43 names comes up in
// 43,000 draws (or DRAWS) through the program's own draw and generator, as
// a bar chart with the count a fair draw expects and the chi-square figure,
// so that a teacher or a parent can see at a glance that the draw is fair.
// Prints the figure too.

#include "core/draw.h"
#include "core/roster.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The shown name of a draw, and which roster entry it is.
class CountingLabel final : public platform::Label {
public:
    std::string text() const override { return text_; }
    void setText(std::string_view text) override {
        text_ = text;
        for (std::size_t k = 0; k < core::kRoster.size(); ++k)
            if (core::kRoster[k] == text) ++counts[k];
    }
    std::array<int, core::kRosterSize> counts{};

private:
    std::string text_;
};

// Chi-square's value that a fair draw stays below 95 times in 100, for 42
// degrees of freedom (the Wilson-Hilferty approximation, within 0.1 here).
double chiSquare95(int degrees) {
    const double k = degrees, z = 1.6449;
    return k * std::pow(1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k)), 3);
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fairness_chart OUT.svg [DRAWS]\n");
        return 2;
    }
    const int draws = argc > 2 ? std::atoi(argv[2]) : 43'000;
    const auto random = platform::makeSystemRandom();
    CountingLabel shown;
    for (int i = 0; i < draws; ++i) core::draw(*random, shown);

    const double expected = static_cast<double>(draws) / core::kRosterSize;
    double chi = 0;
    int most = 0;
    for (const int n : shown.counts) {
        chi += (n - expected) * (n - expected) / expected;
        most = std::max(most, n);
    }
    const int degrees = core::kRosterSize - 1;
    const double limit = chiSquare95(degrees);
    std::printf("fairness_draws %d\nfairness_chi_square %.1f\nfairness_chi_square_95 %.1f\n", draws, chi, limit);

    // 43 bars of 16 px with 4 px between, the names written down below them,
    // under a title and two lines that say how to read the chart.
    const int left = 60, top = 84, barWidth = 16, gap = 4, height = 300, nameSpace = 70;
    const int width = left + core::kRosterSize * (barWidth + gap) + 20;
    const double scale = height / (std::max<double>(most, expected) * 1.1);
    std::ofstream svg(argv[1]);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
        << top + height + nameSpace + 30 << "\" font-family=\"Noto Sans CJK SC, Microsoft YaHei, sans-serif\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"26\" font-size=\"16\">每个姓名被抽中的次数（" << draws
        << " 次抽签）</text>\n"
        << "<text x=\"" << left << "\" y=\"50\" font-size=\"13\">虚线是抽签公平时每人应有的次数，约 "
        << std::lround(expected) << " 次。</text>\n"
        << "<text x=\"" << left << "\" y=\"70\" font-size=\"13\">卡方值 " << std::round(chi * 10) / 10
        << " 衡量各人的次数离虚线有多远：公平的抽签每做 100 轮（每轮 " << draws << " 次），约有 95 轮低于 "
        << std::round(limit * 10) / 10 << "（自由度 " << degrees << "）。</text>\n";
    for (int k = 0; k < core::kRosterSize; ++k) {
        const double h = shown.counts[static_cast<std::size_t>(k)] * scale;
        const int x = left + k * (barWidth + gap);
        svg << "<rect x=\"" << x << "\" y=\"" << top + height - h << "\" width=\"" << barWidth << "\" height=\"" << h
            << "\" fill=\"#4a8c5c\"><title>" << escaped(core::kRoster[static_cast<std::size_t>(k)]) << ": "
            << shown.counts[static_cast<std::size_t>(k)] << "</title></rect>\n"
            << "<text font-size=\"11\" transform=\"translate(" << x + barWidth / 2 + 4 << "," << top + height + 6
            << ") rotate(90)\">" << escaped(core::kRoster[static_cast<std::size_t>(k)]) << "</text>\n";
    }
    const double y = top + height - expected * scale;
    svg << "<line x1=\"" << left - 4 << "\" y1=\"" << y << "\" x2=\"" << width - 16 << "\" y2=\"" << y
        << "\" stroke=\"#c0392b\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n"
        << "<text x=\"" << left - 8 << "\" y=\"" << y + 4 << "\" font-size=\"11\" text-anchor=\"end\">"
        << std::lround(expected) << "</text>\n"
        << "<line x1=\"" << left - 4 << "\" y1=\"" << top + height << "\" x2=\"" << width - 16 << "\" y2=\""
        << top + height << "\" stroke=\"black\"/>\n"
        << "</svg>\n";
    return svg ? 0 : 1;
}
