// The --script file of headless play, and the command line that names it.
// A bad script is refused with the line at fault and no commands.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/CommandLine.h"
#include "engine/ui/ScriptInput.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const engine::ScriptInput::ParseResult script = engine::ScriptInput::Parse(text, "fuzz.txt");
    if (!script.Ok && (script.Error.empty() || !script.Commands.empty())) {
        std::fprintf(stderr, "a refused script must say why and hand over no commands\n");
        std::abort();
    }

    // The same bytes as arguments, one a line.
    std::vector<std::string> arguments{"brambleholt"};
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        arguments.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const engine::CommandLineResult options = engine::ParseCommandLine(arguments);
    if (!options.Ok && options.Error.empty()) {
        std::fprintf(stderr, "a refused command line must say why\n");
        std::abort();
    }
    return 0;
}
