#pragma once
// Real Object Pascal sources for the lexer's corpus test and benchmark: the
// Free Pascal sources, when installed.

#include "platform/Encoding.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kavo::formatter::testing {

inline const char* CPascalCorpusRoot = "/usr/share/fpcsrc";

struct TCorpusFile {
    std::string Path;
    std::u16string Text;
    size_t Utf8Bytes = 0; // size of the text as UTF-8
};

struct TCorpusSelection {
    uintmax_t MinFileSize = 0;         // bytes on disk
    uintmax_t MaxFileSize = UINTMAX_MAX;
    uintmax_t SampleBytes = 0;         // > 0: an even sample of about this many bytes
};

// The .pas, .pp and .inc files under the corpus root, sorted by path and
// decoded like source files (byte-order mark, strict UTF-8, else
// Windows-1252); files that do not decode are left out.
inline std::vector<TCorpusFile> LoadPascalCorpus(const TCorpusSelection& sel = {})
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
    uintmax_t want = sel.SampleBytes;
    size_t stride = want > 0 && total > want ? size_t((total + want - 1) / want) : 1;

    std::vector<TCorpusFile> files;
    for (size_t i = 0; i < found.size(); i += stride) {
        std::ifstream in(found[i].first, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            platform::DecodedText d = platform::DecodeText(platform::AsBytes(bytes));
            size_t utf8 = d.Encoding == platform::TextEncoding::Utf8 ? bytes.size() - (d.HasBom ? 3 : 0)
                                                                     : platform::EncodeUtf8(d.Text).size();
            files.push_back(TCorpusFile{found[i].first, std::move(d.Text), utf8});
        } catch (...) {
            // An undecodable file is no lexer input.
        }
    }
    return files;
}

} // namespace kavo::formatter::testing
