// Speed of the composer and writer: a 200-page table document, composed and written natively.
// Budget: under 150 ms for the whole document.
#include "page.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace quorix::pdf;

// Starts from one empty page, which drawTable continues onto further ones. Cells vary with i: row
// 20 has quantity 20 % 17 + 1 = 4 and amount 20 * 37 % 10000 = 740, shown as "740,50 €".
std::vector<Page> composeTable(int rowsWanted) {
    std::vector<Page> pages(1);
    TableOptions t;
    t.columns = {{"Date", 1.2, Align::Left},
                 {"D\xC3\xA9signation", 4, Align::Left},
                 {"Quantit\xC3\xA9", 1, Align::Right},
                 {"Montant", 1.4, Align::Right}};
    for (int i = 0; i < rowsWanted; ++i) {
        t.rows.push_back({"15/12/2026", "Prestation n\xC2\xB0 " + std::to_string(i) + " : \xC3\xA9tude et r\xC3\xA9vision",
                          std::to_string(i % 17 + 1), std::to_string(i * 37 % 10000) + ",50\xC2\xA0\xE2\x82\xAC"});
    }
    t.x = mm(18);
    t.y = mm(30);
    t.width = A4.w - 2 * mm(18);
    t.bottom = A4.h - mm(20);
    // Pages after the first start their table at 18 mm instead of 30, which is the 51 pt taken off
    // in the estimate of kRows.
    t.onNewPage = [](Page&) { return mm(18); };
    drawTable(pages, t);
    return pages;
}

// Rows per page at these settings: (841.89 − 56.7 − 51 − 21.5) / 25.49 ≈ 28.
constexpr int kRows = 200 * 28;

void BM_Compose200Pages(benchmark::State& state) {
    for (auto _ : state) {
        auto pages = composeTable(kRows);
        benchmark::DoNotOptimize(pages.data());
    }
}
BENCHMARK(BM_Compose200Pages)->Unit(benchmark::kMillisecond);

void BM_ComposeAndWrite200Pages(benchmark::State& state) {
    // Declared outside the loop, so the counters below report the document of the last iteration.
    std::size_t size = 0, pageCount = 0;
    for (auto _ : state) {
        auto pages = composeTable(kRows);
        pageCount = pages.size();
        Bytes file = buildPdf(pages);
        size = file.size();
        // Keeps the optimizer from dropping the written file as an unused result.
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["pages"] = static_cast<double>(pageCount);
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ComposeAndWrite200Pages)->Unit(benchmark::kMillisecond);

}  // namespace
