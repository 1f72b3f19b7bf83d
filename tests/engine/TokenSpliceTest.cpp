/*
 * Checks SpliceTokens against a plain copying reference. Numbered builds tokens whose text is
 * their index, Reference applies the same splices by copying into a new list, and Texts reads back
 * what SpliceTokens left in place. Both a fixed table and random splice lists compare the two
 * results. Each splice {First, Last, Insert} drops tokens [First, Last) and, when Insert is not
 * -1, puts CReplacements[Insert] there. The splices are listed in ascending, non-overlapping
 * order, which Reference relies on.
 */
#include "engine/Tokens.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <random>

using namespace kavo::formatter;

namespace {

// Tokens named by their position; long names live in shared blocks, so
// moves and copies of both kinds of text are exercised.
std::vector<TToken> Numbered(int n, bool ALong)
{
    std::vector<TToken> r;
    for (int i = 0; i < n; ++i) {
        std::u16string text = kavo::platform::U(std::to_string(i));
        if (ALong) text += u"_a_long_token_text";
        r.push_back(TToken{tkIdentifier, text, 1, i + 1, i + 1, int32_t(text.size())});
    }
    return r;
}

std::vector<std::u16string> Texts(const std::vector<TToken>& ATokens)
{
    std::vector<std::u16string> r;
    for (const TToken& t : ATokens) r.push_back(t.Text.str());
    return r;
}

// The same splices applied by copying into a new array.
std::vector<std::u16string> Reference(const std::vector<TToken>& ATokens, const std::vector<TTokenSplice>& ASplices,
                                      const std::vector<TToken>& AReplacements)
{
    std::vector<std::u16string> r;
    size_t next = 0;
    for (const TTokenSplice& sp : ASplices) {
        // Copies the untouched tokens before this splice. With eight tokens and {3, 4, 0}, it
        // copies 0, 1 and 2, adds " " and resumes at 4, giving 0 1 2 " " 4 5 6 7.
        for (; next < size_t(sp.First); ++next) r.push_back(ATokens[next].Text.str());
        // An Insert of -1 marks a pure removal. An Insert of 0 or 1 picks an entry of
        // CReplacements.
        if (sp.Insert >= 0) r.push_back(AReplacements[size_t(sp.Insert)].Text.str());
        // Skips the replaced range. For a pure insert First equals Last, so no token is skipped.
        next = size_t(sp.Last);
    }
    for (; next < ATokens.size(); ++next) r.push_back(ATokens[next].Text.str());
    return r;
}

// The two tokens a splice can insert: Insert 0 gives the one-character space, and Insert 1 gives
// the two-character line break.
const std::vector<TToken> CReplacements = {TToken{tkWhitespace, u" ", 0, 0, 0, 1},
                                           TToken{tkLineBreak, u"\r\n", 0, 0, 0, 2}};

TEST(TokenSplice, TableOfSplices)
{
    struct TCase {
        const char* Name;
        std::vector<TTokenSplice> Splices;
    };
    const std::vector<TCase> cases = {
        {"nothing", {}},
        {"insert at the start", {{0, 0, 0}}},
        {"insert at the end", {{8, 8, 1}}},
        {"remove at the start", {{0, 2, -1}}},
        {"remove at the end", {{6, 8, -1}}},
        {"replace one by one", {{3, 4, 0}}},
        {"inserts only, growing", {{1, 1, 0}, {2, 2, 1}, {5, 5, 0}, {7, 7, 0}}},
        {"removals only, shrinking", {{1, 3, -1}, {4, 5, -1}, {6, 8, -1}}},
        {"growth after shrinking", {{0, 3, -1}, {4, 4, 0}, {5, 5, 0}, {6, 6, 0}, {7, 7, 1}}},
        {"shrinking after growth", {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 8, -1}}},
        {"everything goes", {{0, 8, -1}}},
        {"everything replaced", {{0, 8, 1}}},
    };
    // Every case runs twice, once with short texts and once with long ones.
    for (bool longTexts : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            std::vector<TToken> tokens = Numbered(8, longTexts);
            // The expected texts must be taken before SpliceTokens changes the tokens in place.
            const auto expected = Reference(tokens, c.Splices, CReplacements);
            SpliceTokens(tokens, c.Splices, CReplacements);
            EXPECT_EQ(Texts(tokens), expected);
        }
    }
}

// Random splices of every kind agree with the copying reference.
TEST(TokenSplice, RandomSplicesAgreeWithCopying)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        // The count ranges from 0 to 39, so an empty token list is covered too.
        const int n = int(rng() % 40);
        std::vector<TToken> tokens = Numbered(n, rng() % 2 == 0);
        std::vector<TTokenSplice> splices;
        for (int at = 0; at <= n;) {
            // The gap of 0 to 3 only moves forward, which keeps the splices ordered and
            // non-overlapping.
            at += int(rng() % 4);
            if (at > n) break;
            // The length is cut so that Last never passes n.
            const int len = std::min(n - at, int(rng() % 3));
            // About a third of the splices remove without replacing. The rest insert replacement 0
            // or 1.
            const int32_t insert = rng() % 3 == 0 ? -1 : int32_t(rng() % 2);
            // An empty range with nothing inserted would change nothing, so it is not recorded.
            if (len == 0 && insert < 0) continue;
            splices.push_back({at, at + len, insert});
            // After a range, the next splice may start where this one ended, as in {3, 5, -1}
            // followed by {5, 5, 0}.
            at += len + (len == 0 ? 1 : 0); // inserts at one place at most once
        }
        const auto expected = Reference(tokens, splices, CReplacements);
        SpliceTokens(tokens, splices, CReplacements);
        // The test stops at the first round that disagrees and reports that round's number.
        ASSERT_EQ(Texts(tokens), expected) << "round " << round;
    }
}

} // namespace
