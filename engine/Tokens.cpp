#include "engine/Tokens.h"

#include <cstring>
#include <utility>
#include <new>

namespace kavo::formatter {

namespace detail {

TTextBlock* TTextBlock::Create(std::u16string_view s, size_t padding)
{
    static_assert(sizeof(TTextBlock) % alignof(char16_t) == 0);
    void* mem = ::operator new(sizeof(TTextBlock) + (s.size() + padding) * sizeof(char16_t));
    auto* b = new (mem) TTextBlock{{1}, s.size()};
    if (!s.empty()) std::memcpy(b->Data(), s.data(), s.size() * sizeof(char16_t));
    if (padding) std::memset(b->Data() + s.size(), 0, padding * sizeof(char16_t));
    return b;
}

void TTextBlock::Release() noexcept
{
    if (Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~TTextBlock();
        ::operator delete(this);
    }
}

} // namespace detail

using detail::TTextBlock;

static_assert(sizeof(TTokenText) == 16);
static_assert(sizeof(TToken) == 36);
static_assert(sizeof(void*) + sizeof(uint32_t) <= sizeof(char16_t) * TTokenText::kInlineCapacity);

void TTokenText::InitShared(std::u16string_view s)
{
    SetShared(TTextBlock::Create(s), 0);
}

std::u16string operator+(const TTokenText& a, std::u16string_view b)
{
    std::u16string r;
    r.reserve(a.size() + b.size());
    r.append(a.view()).append(b);
    return r;
}

std::u16string operator+(std::u16string_view a, const TTokenText& b)
{
    std::u16string r;
    r.reserve(a.size() + b.size());
    r.append(a).append(b.view());
    return r;
}

std::u16string operator+(const TTokenText& a, const TTokenText& b) { return a + b.view(); }

namespace {
constexpr uint64_t CReserveBatch = uint64_t(1) << 40;
}

TSharedSource::TSharedSource(std::u16string_view text)
    : FBlock(TTextBlock::Create(text, TTokenText::kInlineCapacity)), FData(FBlock->Data()), FSize(text.size())
{
}

void TSharedSource::Reserve()
{
    FBlock->Refs.fetch_add(CReserveBatch, std::memory_order_relaxed);
    FReserved = CReserveBatch;
}

TSharedSource::~TSharedSource()
{
    // Give back the unused references, then this object's own.
    if (FReserved) FBlock->Refs.fetch_sub(FReserved, std::memory_order_relaxed);
    FBlock->Release();
}

std::u16string TokensToText(const std::vector<TToken>& ATokens)
{
    size_t n = 0;
    for (const auto& t : ATokens) n += t.Text.size();
    std::u16string r;
    r.reserve(n);
    for (const auto& t : ATokens) r.append(t.Text.view());
    return r;
}

TToken MakeSpaceToken() { return TToken{tkWhitespace, u" ", 0, 0, 0, 1}; }

// The kept runs between the splices each move by the net change of the
// splices before them. Runs moving left (or not at all) move first, front to
// back; then runs moving right, back to front; neither ever overwrites a
// kept token that has not moved yet, since destinations keep the order of
// the sources. The inserted tokens fill the slots left between the runs.
void SpliceTokens(std::vector<TToken>& ATokens, const std::vector<TTokenSplice>& ASplices,
                  const std::vector<TToken>& AReplacements)
{
    if (ASplices.empty()) return;
    const int64_t n = int64_t(ATokens.size());
    int64_t newSize = n;
    for (const TTokenSplice& sp : ASplices) newSize += (sp.Insert >= 0 ? 1 : 0) - (int64_t(sp.Last) - sp.First);
    if (newSize > n) ATokens.resize(size_t(newSize));

    // Run k runs from the end of splice k - 1 (or 0) to the start of splice
    // k (or n), shifted by the changes of splices 0 .. k - 1.
    const size_t runs = ASplices.size() + 1;
    auto runFrom = [&](size_t k) { return k == 0 ? int64_t(0) : int64_t(ASplices[k - 1].Last); };
    auto runTo = [&](size_t k) { return k == ASplices.size() ? n : int64_t(ASplices[k].First); };
    std::vector<int64_t> shift(runs, 0);
    for (size_t k = 1; k < runs; ++k) {
        const TTokenSplice& sp = ASplices[k - 1];
        shift[k] = shift[k - 1] + (sp.Insert >= 0 ? 1 : 0) - (int64_t(sp.Last) - sp.First);
    }
    for (size_t k = 0; k < runs; ++k) {
        if (shift[k] >= 0) continue;
        for (int64_t i = runFrom(k), e = runTo(k); i < e; ++i) ATokens[size_t(i + shift[k])] = std::move(ATokens[size_t(i)]);
    }
    for (size_t k = runs; k-- > 0;) {
        if (shift[k] <= 0) continue;
        for (int64_t i = runTo(k); i-- > runFrom(k);) ATokens[size_t(i + shift[k])] = std::move(ATokens[size_t(i)]);
    }
    for (size_t k = 0; k < ASplices.size(); ++k)
        if (ASplices[k].Insert >= 0)
            ATokens[size_t(ASplices[k].First + shift[k])] = AReplacements[size_t(ASplices[k].Insert)];
    if (newSize < n) ATokens.resize(size_t(newSize));
}

} // namespace kavo::formatter
