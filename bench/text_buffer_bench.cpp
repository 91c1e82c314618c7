// The script editor's text is one flat array changed in place: a key typed
// in the middle of the text and undone again moves the text after it twice,
// and the starts of the lines after it with it. Beside it, the floor of that:
// two memmoves of the same tail.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "mason/script/text_buffer.h"

namespace {

// Script-like lines of about 30 bytes, `size` bytes in all.
std::string scriptText(size_t size) {
    std::string text;
    while (text.size() + 32 < size) text += "    showText \"a line of text\"\n";
    text.resize(size, ' ');
    return text;
}

void typeAndUndo(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    mason::TextBuffer buffer(size + 64);
    buffer.open(scriptText(size));
    buffer.moveTo(buffer.placeOf(size / 2));
    for (auto _ : state) {
        buffer.type("x");
        buffer.undo();
        benchmark::DoNotOptimize(buffer.text().data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(size));
}

void tailMoves(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    std::vector<char> bytes(size + 1);
    const std::string text = scriptText(size);
    std::memcpy(bytes.data(), text.data(), size);
    char* middle = bytes.data() + size / 2;
    const size_t tail = size - size / 2;
    for (auto _ : state) {
        std::memmove(middle + 1, middle, tail);
        *middle = 'x';
        std::memmove(middle, middle + 1, tail);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(size));
}

BENCHMARK(typeAndUndo)->Arg(6 * 1024)->Arg(256 * 1024);
BENCHMARK(tailMoves)->Arg(6 * 1024)->Arg(256 * 1024);

}  // namespace

BENCHMARK_MAIN();
