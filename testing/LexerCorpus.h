#pragma once
// Real Object Pascal sources for the lexer's corpus test and benchmark: the
// Free Pascal sources, when installed.

#include "platform/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kavo::formatter::corpus {

inline const char* CPascalCorpusRoot = "/usr/share/fpcsrc";

struct TCorpusFile {
    std::string Path;
    std::u16string Text;
    size_t Utf8Bytes = 0; // size of the text as UTF-8
};

struct TCorpusSelection {
    uintmax_t MinFileSize = 0; // bytes on disk
    uintmax_t MaxFileSize = UINTMAX_MAX;
    uintmax_t SampleBytes = 0; // > 0: an even sample of about this many bytes
};

// A run that costs many times more per file (under the sanitizers) takes
// every KAVO_CORPUS_SHARE-th file of each list.
inline size_t CorpusShare()
{
    const char* v = std::getenv("KAVO_CORPUS_SHARE");
    const long share = v ? std::strtol(v, nullptr, 10) : 1;
    return share > 1 ? size_t(share) : 1;
}

// The paths of the .pas, .pp and .inc files under the corpus root, sorted;
// empty when the corpus is not installed.
inline std::vector<std::string> ListPascalCorpus(const TCorpusSelection& sel = {})
{
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, uintmax_t>> found;
    std::error_code ec;
    if (!fs::is_directory(CPascalCorpusRoot, ec)) return {};
    uintmax_t total = 0;
    for (auto it = fs::recursive_directory_iterator(CPascalCorpusRoot, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        if ((ext != ".pas" && ext != ".pp" && ext != ".inc") || !it->is_regular_file(ec)) continue;
        uintmax_t size = it->file_size(ec);
        if (ec || size < sel.MinFileSize || size > sel.MaxFileSize) continue;
        found.emplace_back(it->path().string(), size);
        total += size;
    }
    std::sort(found.begin(), found.end());
    const uintmax_t want = sel.SampleBytes;
    const size_t stride = (want > 0 && total > want ? size_t((total + want - 1) / want) : 1) * CorpusShare();
    std::vector<std::string> paths;
    for (size_t i = 0; i < found.size(); i += stride) paths.push_back(found[i].first);
    return paths;
}

// One file decoded like a source file (byte-order mark, strict UTF-8, else
// Windows-1252); nullopt when it cannot be read or decoded.
inline std::optional<TCorpusFile> ReadCorpusFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        platform::DecodedText d = platform::DecodeText(platform::AsBytes(bytes));
        size_t utf8 = d.Encoding == platform::TextEncoding::Utf8 ? bytes.size() - (d.HasBom ? 3 : 0)
                                                                 : platform::EncodeUtf8(d.Text).size();
        return TCorpusFile{path, std::move(d.Text), utf8};
    } catch (...) {
        return std::nullopt;
    }
}

inline std::vector<TCorpusFile> LoadPascalCorpus(const TCorpusSelection& sel = {})
{
    std::vector<TCorpusFile> files;
    for (const auto& path : ListPascalCorpus(sel))
        if (auto f = ReadCorpusFile(path)) files.push_back(std::move(*f));
    return files;
}

} // namespace kavo::formatter::corpus
