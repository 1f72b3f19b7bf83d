/*
 * Wraps PCRE2 in 16-bit mode behind Regex. The constructor compiles the pattern and builds one
 * match context that carries the three limits, and Impl keeps both with the pattern text and its
 * capture count. Each search method makes its own match data, runs pcre2_match through Impl::Run
 * and turns the offset vector into RegexMatch values through Impl::Extract. Any result other than
 * a match or no match ends in Impl::Fail, which throws ERegularExpressionError naming the pattern.
 */
#include "platform/Regex.h"

#include "platform/Errors.h"
#include "platform/Text.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace kavo::platform {

namespace {

// Limits of one match. The match limit bounds backtracking (the cost of a
// hostile glob); ordinary globs over long paths stay far below it. The
// heap limit is in KiB.
constexpr uint32_t kMatchLimit = 5'000'000;
constexpr uint32_t kDepthLimit = 100'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

PCRE2_SPTR Ptr(std::u16string_view s) { return reinterpret_cast<PCRE2_SPTR>(s.data()); }

std::u16string ErrorText(int code)
{
    PCRE2_UCHAR buf[256];
    // The call returns the message length, or a negative value when it has no message, which then
    // gets a generic text.
    const int n = pcre2_get_error_message(code, buf, sizeof buf / sizeof buf[0]);
    if (n < 0) return u"unknown error " + IntToStr(code);
    return std::u16string(reinterpret_cast<const char16_t*>(buf), std::size_t(n));
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data* md) const { pcre2_match_data_free(md); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

} // namespace

struct Regex::Impl {
    std::u16string pattern;
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    // Number of capture groups in the pattern; every RegexMatch gets this many plus one groups,
    // even when the match data holds fewer pairs.
    uint32_t captures = 0;

    ~Impl()
    {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }

    // Match, depth and heap limit codes get their own wording, so a too costly match reads
    // differently from other match errors; every path throws.
    [[noreturn]] void Fail(int rc) const
    {
        std::u16string what;
        switch (rc) {
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT:
            what = u"the match is too complex (" + ErrorText(rc) + u")";
            break;
        default:
            what = ErrorText(rc);
        }
        throw ERegularExpressionError(u"Error matching regular expression \"" + pattern + u"\": " + what);
    }

    MatchData NewMatchData() const
    {
        MatchData md(pcre2_match_data_create_from_pattern(code, nullptr));
        if (!md) throw ERegularExpressionError(u"Out of memory for regular expression match data");
        return md;
    }

    // Returns false for no match; raises on every other failure.
    bool Run(std::u16string_view subject, std::size_t start, uint32_t flags, pcre2_match_data* md) const
    {
        const int rc = pcre2_match(code, Ptr(subject), subject.size(), start, flags, md, context);
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        if (rc < 0) Fail(rc);
        return true;
    }

    RegexMatch Extract(std::u16string_view subject, pcre2_match_data* md) const
    {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
        const uint32_t pairs = pcre2_get_ovector_count(md);
        RegexMatch m;
        m.Groups.resize(captures + 1);
        // A group that took no part keeps its defaults: Success false, zero offset and length, and
        // an empty Value.
        for (uint32_t g = 0; g <= captures && g < pairs; ++g) {
            const PCRE2_SIZE b = ov[2 * g], e = ov[2 * g + 1];
            if (b == PCRE2_UNSET || e < b) continue;
            RegexGroup& gr = m.Groups[g];
            gr.Success = true;
            gr.Offset = b;
            gr.Length = e - b;
            gr.Value = std::u16string(subject.substr(b, e - b));
        }
        return m;
    }
};

// Only the three listed options map to compile flags, and no UTF flag is set, so each code unit,
// surrogate halves included, is matched as a character of its own.
Regex::Regex(std::u16string_view pattern, unsigned options) : impl_(std::make_unique<Impl>())
{
    impl_->pattern = std::u16string(pattern);
    uint32_t flags = 0;
    if (options & roIgnoreCase) flags |= PCRE2_CASELESS;
    if (options & roSingleLine) flags |= PCRE2_DOTALL;
    if (options & roMultiLine) flags |= PCRE2_MULTILINE;
    int err = 0;
    PCRE2_SIZE errOffset = 0;
    impl_->code = pcre2_compile(Ptr(pattern), pattern.size(), flags, &err, &errOffset, nullptr);
    if (!impl_->code)
        throw ERegularExpressionError(u"Error in regular expression \"" + impl_->pattern + u"\" at offset " +
                                      IntToStr(int64_t(errOffset)) + u": " + ErrorText(err));
    pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &impl_->captures);
    // This one context is passed to every later match and substitution of the object, so the
    // limits set below hold for all of them.
    impl_->context = pcre2_match_context_create(nullptr);
    if (!impl_->context) throw ERegularExpressionError(u"Out of memory for regular expression match context");
    pcre2_set_match_limit(impl_->context, kMatchLimit);
    pcre2_set_depth_limit(impl_->context, kDepthLimit);
    pcre2_set_heap_limit(impl_->context, kHeapLimitKiB);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::size_t Regex::GroupCount() const { return impl_->captures; }

bool Regex::IsMatch(std::u16string_view subject) const
{
    MatchData md = impl_->NewMatchData();
    return impl_->Run(subject, 0, 0, md.get());
}

std::optional<RegexMatch> Regex::Match(std::u16string_view subject, std::size_t startAt) const
{
    // A startAt equal to the subject's length is still searched, so a pattern that can match empty
    // finds a match at the very end.
    if (startAt > subject.size()) return std::nullopt;
    MatchData md = impl_->NewMatchData();
    if (!impl_->Run(subject, startAt, 0, md.get())) return std::nullopt;
    return impl_->Extract(subject, md.get());
}

std::vector<RegexMatch> Regex::MatchAll(std::u16string_view subject) const
{
    std::vector<RegexMatch> all;
    MatchData md = impl_->NewMatchData();
    std::size_t start = 0;
    uint32_t flags = 0;
    while (start <= subject.size()) {
        if (!impl_->Run(subject, start, flags, md.get())) {
            if (flags == 0) break;
            // No non-empty match at the place of the last empty one: move on.
            flags = 0;
            ++start;
            continue;
        }
        all.push_back(impl_->Extract(subject, md.get()));
        const RegexGroup& whole = all.back().Groups[0];
        start = whole.Offset + whole.Length;
        // After an empty match, the next try is anchored at the same place and must not be empty;
        // when it fails, the branch above steps one unit on. For "a*" on "ba" this gives an empty
        // match at 0, then "a" at 1, then an empty match at 2.
        flags = whole.Length == 0 ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    }
    return all;
}

std::u16string Regex::ReplaceAll(std::u16string_view subject, std::u16string_view replacement) const
{
    // The buffer is first guessed as subject plus replacement plus 64 units. With OVERFLOW_LENGTH,
    // a buffer that is too small yields PCRE2_ERROR_NOMEMORY and puts the length it needs in
    // outLen, so the second attempt gets that much. UNSET_EMPTY lets an unset group insert
    // nothing.
    const uint32_t flags = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
    std::u16string out(subject.size() + replacement.size() + 64, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE outLen = out.size();
        const int rc = pcre2_substitute(impl_->code, Ptr(subject), subject.size(), 0, flags, nullptr,
                                        impl_->context, Ptr(replacement), replacement.size(),
                                        reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLen);
        if (rc >= 0) {
            out.resize(outLen);
            return out;
        }
        if (rc != PCRE2_ERROR_NOMEMORY) impl_->Fail(rc);
        out.assign(outLen, u'\0'); // outLen now holds the size needed
    }
    impl_->Fail(PCRE2_ERROR_NOMEMORY);
}

std::u16string Regex::Escape(std::u16string_view literal)
{
    std::u16string out;
    out.reserve(literal.size() * 2);
    // The four ranges are the ASCII punctuation blocks, so "a.b*" becomes "a\.b\*". Letters,
    // digits and non-ASCII units pass unchanged, and reserving twice the length covers input where
    // every unit is quoted.
    for (char16_t c : literal) {
        const bool punct = (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') ||
                           (c >= u'{' && c <= u'~');
        if (punct) out += u'\\';
        out += c;
    }
    return out;
}

} // namespace kavo::platform
