// Settings of one file as the command-line program gets them for every file:
// the .editorconfig cascade of a three-level tree (read, matched, applied)
// on top of the defaults, and the same with the written defaults as content.

#include "config/EditorConfig.h"
#include "config/Provider.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace kavo::formatter;

namespace {

// A tree /tmp/kavo-ec-bench-XXXXXX/a/b with one .editorconfig per level.
class Tree {
public:
    Tree()
    {
        char tmpl[] = "/tmp/kavo-ec-bench-XXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        root_ = tmpl;
        std::filesystem::create_directories(root_ + "/a/b");
        const std::string top = kavo::platform::ToUtf8(TEditorConfig::EmitFromSettings(TFormatterSettings::Default()));
        std::ofstream(root_ + "/.editorconfig") << top;
        std::ofstream(root_ + "/a/.editorconfig") << "[*.{pas,dpr}]\nindent_size = 4\n[src/**.pas]\ntab_width = 8\n";
        std::ofstream(root_ + "/a/b/.editorconfig") << "[*.pas]\ndelphi_keyword_case = upper\n[/*.inc]\nx = 1\n";
    }
    ~Tree()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::u16string File() const { return kavo::platform::FromNativePath(root_ + "/a/b/unit1.pas"); }

private:
    std::string root_;
};

void BM_ProviderGetSettings(benchmark::State& state)
{
    const Tree tree;
    const std::u16string file = tree.File();
    TEditorConfigProvider provider;
    for (auto _ : state) benchmark::DoNotOptimize(provider.GetSettings(file));
}

void BM_ApplyWrittenDefaults(benchmark::State& state)
{
    const std::u16string text = TEditorConfig::EmitFromSettings(TFormatterSettings::Default());
    for (auto _ : state) {
        TEcProperties props;
        TEditorConfig::ApplyContent(text, u"/p", u"/p/src/unit1.pas", props);
        TFormatterSettings s;
        TEditorConfig::ApplyToSettings(s, props);
        benchmark::DoNotOptimize(TEditorConfig::CollectErrors(props));
        benchmark::DoNotOptimize(s);
    }
}

} // namespace

BENCHMARK(BM_ProviderGetSettings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyWrittenDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
