/*
 * Translates the injector codes stored by different controller firmwares into named injector types
 * and builds the selection list from them. SelectTable picks a table number from the build stamp,
 * hardware number and a settings byte, and Table returns that table, indexed by code. BuildList
 * turns a range of its codes into items, each followed by its variants, and PromoteFeatured can
 * then move whole codes to the front. The types are shared constants referred to by address, and
 * that address is also their identity.
 */
#include "controller/InjectorCatalogue.h"

#include "controller/TTextEnumListItem.h"
#include "foundation/MyMemory.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace InjectorCatalogue {

namespace {

// Mergeable decides whether a type's name may go into a combined label. A type without a
// descriptor is treated like Single.
constexpr TDescriptor Merged{ true };
constexpr TDescriptor Single{ false };

// The calculator's data of each injector. The makers publish the factors of
// Valtek, Hana, Keihin and Matrix; the other injectors take those of the
// injector they are built like.
constexpr TNozzle HanaNozzles[]
    = { { "C", 15, 0x000000 }, { "B", 27, 0x0000FF }, { "A", 29, 0x00AA00 }, { "A", 32, 0xFF5555 } };
// Passed along with the array, because the data keeps only a pointer, which does not carry the
// length.
constexpr int HanaCount = int(std::size(HanaNozzles));
constexpr TInjectorData Valtek3Data{ 1.8, 0.21, 40 }, Valtek2Data{ 1.8, 0.25, 40 }, Valtek1Data{ 1.8, 0.29, 40 };
constexpr TInjectorData Hana2000Data{ 1.0, 1.05, 0, HanaNozzles, HanaCount };
constexpr TInjectorData HanaGoldData{ 1.0, 1.07, 0, HanaNozzles, HanaCount };
constexpr TInjectorData HanaBlueData{ 1.0, 1.1, 0, HanaNozzles, HanaCount };
constexpr TInjectorData KeihinData{ 1.8, 0.3, 35 }, MatrixData{ 1.7, 0.23, 40 };
// Rail-type injectors with a bore of up to 3 mm, and the big-bore T34 type.
constexpr TInjectorData RailData{ 1.0, 1.08, 30 }, T34Data{ 1.8, 0.33, 45 };

// Makes of outside makers.
constexpr TType Valtek3{ "Valtek 3Ω", nullptr, &Valtek3Data }, Valtek2{ "Valtek 2Ω", nullptr, &Valtek2Data };
constexpr TType Valtek1{ "Valtek 1Ω", nullptr, &Valtek1Data }, ValtekT34{ "Valtek T34", nullptr, &T34Data };
constexpr TType PlaniJet{ "PlaniJet", nullptr, &Valtek2Data }, MagicJet{ "MagicJet", nullptr, &Valtek2Data };
constexpr TType Koltec{ "Koltec", nullptr, &Valtek2Data }, Matrix{ "Matrix", nullptr, &MatrixData };
constexpr TType MedRgi{ "Med RGI (Landi Renzo)", nullptr, &Valtek2Data }, Dymco{ "Dymco", nullptr, &Valtek2Data };
constexpr TType OmvlReg{ "OMVL REG", nullptr, &Valtek2Data };
constexpr TType Hana2000{ "Hana H2000 3Ω", nullptr, &Hana2000Data };
constexpr TType Hana2001Blue{ "Hana H2001 1.3Ω (Blue)", &Merged, &HanaBlueData };
constexpr TType Hana2001Gold{ "Hana H2001 1.9Ω (Gold)", &Merged, &HanaGoldData };
constexpr TType Hana2002Gold{ "Hana H2002 1.9Ω (Gold)", &Merged, &HanaGoldData };
constexpr TType Hana2002Blue{ "Hana H2002 1.3Ω (Blue)", &Merged, &HanaBlueData };
constexpr TType Hana2100{ "Hana H2100 (Red)", &Merged, &HanaBlueData };
constexpr TType Keihin{ "Keihin", nullptr, &KeihinData }, Eurotec{ "Eurotec", nullptr, &Valtek2Data };
constexpr TType Stefanelli{ "Stefanelli", nullptr, &Valtek2Data }, Lovato{ "Lovato 2.9Ω", nullptr, &Valtek3Data };
constexpr TType Brc{ "BRC 1.8Ω", nullptr, &Valtek2Data }, Rail2{ "Rail 2Ω", nullptr, &RailData };
constexpr TType Poliauto{ "Poliauto JET 15", nullptr, &Valtek2Data }, Romano{ "Romano", nullptr, &RailData };
constexpr TType Tomasetto{ "Tomasetto ACHILLE", nullptr, &Valtek2Data }, Aeb{ "AEB INJ R4S", nullptr, &Valtek2Data };

// The build's own models and those of its partner make.
constexpr TType PelmJet1{ "PELM Jet 1", &Single, &Valtek3Data }, PelmJet1Low{ "PELM Jet 1 2Ω", &Single, &Valtek2Data };
constexpr TType PelmJet1High{ "PELM Jet 1 3Ω", &Single, &Valtek3Data }, PelmJet2{ "PELM Jet 2", &Single, &Valtek2Data };
constexpr TType PelmJet2Low{ "PELM Jet 2 2Ω", &Single, &Valtek2Data };
constexpr TType PelmJet2One{ "PELM Jet 2 1Ω", &Single, &Valtek1Data };
constexpr TType PelmJetT34{ "PELM Jet T34", &Single, &T34Data };
constexpr TType VuskRail{ "VUSK Rail 4", &Merged, &RailData }, VuskRailSport{ "VUSK Rail 4 Sport", &Merged, &RailData };

// Each set ends with a null pointer, the only thing that stops the loop in BuildList; a new type
// has to go before it.
constexpr const TType* HanaSet[] = { &Hana2001Gold, &Hana2001Blue, &Hana2002Gold, &Hana2002Blue, nullptr };
constexpr const TType* Hana2100Set[] = { &Hana2100, nullptr };
constexpr const TType* VuskSet[] = { &VuskRail, &VuskRailSport, nullptr };

// The empty pair at the end is the terminator: BuildList stops at the first pair that has neither
// a named type nor alternatives.
constexpr TVariant PelmJet1Variants[] = { { &PelmJet1Low, nullptr }, { &PelmJet1High, nullptr }, {} };
constexpr TVariant PelmJet2Variants[] = { { &PelmJet2Low, nullptr }, { &PelmJet2One, nullptr }, {} };
constexpr TVariant ThreeOhm[] = { { &PelmJet1High, nullptr }, { &Valtek3, nullptr }, {} };
constexpr TVariant TwoOhm[] = { { &PelmJet1Low, nullptr }, { &Valtek2, nullptr }, { &PelmJet2Low, nullptr }, {} };
constexpr TVariant OneOhm[] = { { &PelmJet2One, nullptr }, { &Valtek1, nullptr }, {} };
constexpr TVariant T34[] = { { &PelmJetT34, nullptr }, { &ValtekT34, nullptr }, {} };
constexpr TVariant HanaVariants[] = { { nullptr, HanaSet }, {} };
constexpr TVariant HanaRailRomano[] = { { nullptr, HanaSet }, { nullptr, VuskSet }, { &Romano, nullptr }, {} };
constexpr TVariant Hana2100Variants[] = { { nullptr, Hana2100Set }, {} };
// A pair with both parts lists the named type first and then every alternative, so VuskRail
// appears twice under such a code.
constexpr TVariant VuskVariants[] = { { &VuskRail, VuskSet }, {} };
constexpr TGroup Jet1Group{ &PelmJet1, 2, true };
constexpr TGroup Jet2Group{ &PelmJet2, 2, true };
constexpr TGroup RailGroup{ &VuskRail, 2, true };

// Compared by address with the type of a code's own entry, not with its variants. A code that has
// only variants is therefore not promoted.
constexpr const TType* Featured[] = { &PelmJet1, &PelmJet1Low, &PelmJet1High, &PelmJet2, &VuskRail, &VuskRailSport };

// The newest firmware's codes; older ones keep those up to their highest.
// clang-format off
constexpr TTable Newest = { {
    {}, {}, { &PelmJet1, PelmJet1Variants, &Jet1Group }, { &PelmJet2, PelmJet2Variants, &Jet2Group },
    { nullptr, ThreeOhm }, { nullptr, TwoOhm }, { nullptr, OneOhm }, { nullptr, T34 }, { &PlaniJet }, { &MagicJet },
    {}, { &Matrix }, { &MedRgi }, { &Dymco }, { &OmvlReg }, { nullptr, HanaRailRomano }, { &Hana2000 },
    { nullptr, Hana2100Variants }, { &Keihin }, {}, { &Stefanelli }, { &Lovato }, { &Brc }, { &Rail2 },
    { &Poliauto }, { &Tomasetto }, { &Aeb },
} };
// clang-format on

// The oldest firmware's codes, used until the codes were laid out anew.
// clang-format off
constexpr TTable Oldest = { {
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    { &PelmJet1, nullptr, &Jet1Group }, { &PelmJet2, nullptr, &Jet2Group }, { &VuskRail, nullptr, &RailGroup },
    { nullptr, ThreeOhm }, { nullptr, TwoOhm }, { nullptr, OneOhm }, { nullptr, T34 }, { &PlaniJet }, { &MagicJet },
    { &Koltec }, { &Matrix }, { &MedRgi }, { &Dymco }, { &OmvlReg }, { nullptr, HanaVariants }, { &Hana2000 },
    { nullptr, Hana2100Variants },
} };
// clang-format on

// Codes of the generation with its own code set: the build's models first.
// clang-format off
constexpr TTable OwnSet = { {
    {}, { &PelmJet1, PelmJet1Variants, &Jet1Group }, { &PelmJet2 }, { &Valtek3 }, { &Valtek2 }, { &Valtek1 },
    { &Keihin }, { &Matrix }, { nullptr, HanaVariants }, { &Brc }, { &Rail2 }, { &Lovato }, { &Romano },
    { &Tomasetto }, { &Aeb }, { nullptr, VuskVariants }, { &Poliauto }, { &Dymco }, { &OmvlReg }, { &Eurotec },
    { &Stefanelli }, { &MedRgi }, { &ValtekT34 }, { &PlaniJet }, { &MagicJet }, { &Koltec }, {},
} };
// clang-format on

enum TLayout { lOldest, lNewest, lOwnSet };
// The layout of each table and the highest code it knows: tables 0 to 3
// predate the new layout, 4, 5, 11, 12 and 13 are of the own code set, the
// others hold the new layout up to their highest code.
constexpr TLayout Layouts[TableCount] = { lOldest, lOldest, lOldest, lOldest, lOwnSet, lOwnSet, lNewest, lNewest,
    lNewest, lNewest, lNewest, lOwnSet, lOwnSet, lOwnSet, lNewest, lNewest, lNewest, lNewest, lNewest };
// One number per table, in the same order as Layouts. Tables that share a layout differ only in
// where they stop: 6 and 18 both copy Newest, up to codes 13 and 26.
constexpr int HighestCode[TableCount] = { 26, 26, 26, 26, 14, 18, 13, 14, 16, 18, 20, 22, 24, 26, 21, 22, 23, 24, 26 };

std::array<TTable, TableCount> MakeTables()
{
    // Starts with every entry empty, so codes above a table's highest one stay without type,
    // variants and group instead of showing an injector that firmware does not know.
    std::array<TTable, TableCount> tables{};
    for (int t = 0; t < TableCount; ++t) {
        const TTable& source = Layouts[t] == lOldest ? Oldest : Layouts[t] == lNewest ? Newest : OwnSet;
        for (int c = 0; c <= HighestCode[t]; ++c)
            tables[t][c] = source[c];
    }
    return tables;
}

using TDate = std::tuple<int, int, int>;

QString NameOf(const TType* Type)
{
    // The names hold characters outside ASCII, such as the ohm sign, so they are decoded as UTF-8.
    // A missing type gives an empty string, which BuildList takes as having no label.
    return Type && Type->Name ? QString::fromUtf8(Type->Name) : QString();
}

bool IsMergeable(const TType* Type)
{
    return Type && Type->Descriptor && Type->Descriptor->Mergeable;
}

// Narrows the common front (the first P characters) and back (the last S)
// of A by X, cutting at blanks: what every alternative shares survives, so
// "Hana H2001 1.9Ω (Gold)" and "Hana H2002 1.3Ω (Blue)" leave "Hana".
void NarrowCutPoints(const QString& A, const QString& X, int& P, int& S)
{
    const int n = int(A.size());
    const int common = std::min<int>(int(X.size()), n);
    const int front = std::min(common, P);
    int i = 0, blank = 0;
    // Remembers the last blank inside the matching part, so a cut never falls within a word. "Hana
    // H2001 1.9Ω" and "Hana H2001 1.3Ω" match for 13 characters but are cut at 10, after "Hana
    // H2001".
    for (; i < front && A[i] == X[i]; ++i)
        if (A[i].unicode() < 33)
            blank = i;
    // The shorter name matched completely, so the front may end there without a blank: "VUSK Rail
    // 4" against "VUSK Rail 4 Sport" keeps all 11 characters. If the match only reached the
    // earlier P, P stays as it is.
    if (i == common)
        P = common;
    else if (i < front)
        P = std::min(P, blank);
    // The back may use only what the front has left over, so that no character of A is counted in
    // both.
    const int back = std::min({ common, n - P, S });
    int tail = 0;
    for (int j = 0; j < back && A[n - 1 - j] == X[X.size() - 1 - j]; ++j)
        if (A[n - 1 - j].unicode() < 33)
            tail = j + 1;
    // With no room left for a back, S keeps its value. It can thus still be the full length at the
    // end, which BuildList reads as no back at all.
    if (back > 0)
        S = std::min(S, tail);
}

TTextEnumListItem Item(const TType* Type, const TVariant* Variants, const TGroup* Group, QString Text, int Code,
    int SubIndex)
{
    TTextEnumListItem item;
    item.Type = Type;
    item.Variants = Variants;
    item.Group = Group;
    item.Text = std::move(Text);
    item.Code = Code;
    item.SubIndex = SubIndex;
    return item;
}

} // namespace

// The tables are built on the first call and kept for the rest of the run, so the returned
// reference stays valid. An index out of range gives the nearest table: -1 gives table 0.
const TTable& Table(int Index)
{
    static const std::array<TTable, TableCount> tables = MakeTables();
    return tables[std::clamp(Index, 0, NewestTable)];
}

int SelectTable(const std::uint8_t* BuildStamp, int HardwareNumber, std::uint8_t Setting9Flags)
{
    // An empty stamp holds no date to compare, so it is settled before any of the date tests.
    if (MyMemory::ismemempty(BuildStamp, 6))
        return NewestTable;
    const TDate date{ BuildStamp[0], BuildStamp[1], BuildStamp[2] };
    // Tuples compare year first, then month, then day, and the stamp counts years from 2000. The
    // bytes 15, 11, 20 satisfy from(2015, 11, 20), while 15, 11, 19 do not. The tests below must
    // run from the newest date down, since a late stamp passes all the earlier dates too.
    auto from = [&](int y, int m, int d) { return date >= TDate{ y - 2000, m, d }; };

    // True when the upper four bits are 9, as in 0x9A; 0xA0 or 0x1A fail. This branch returns in
    // every case, so the dates below are never tried for the own code set.
    if ((Setting9Flags & 0x80) && ((Setting9Flags >> 4) & 7) == 1) {
        if (from(2020, 1, 27))
            return 13;
        if (from(2019, 3, 26))
            return 12;
        if (from(2015, 9, 18))
            return 11;
        if (from(2012, 8, 14))
            return 5;
        return 4;
    }
    if (from(2020, 10, 8))
        return 18;
    if (from(2016, 1, 28))
        return 17;
    // Placed after the two newest dates, so those win over the hardware number. Below them it
    // overrides the date: hardware 100 gets table 15 even with a stamp from 2011.
    if (HardwareNumber >= 80 && HardwareNumber <= 199)
        return 15;
    if (from(2015, 11, 20))
        return 16;
    if (from(2014, 4, 29))
        return 15;
    if (from(2014, 3, 24))
        return 14;
    if (from(2014, 3, 10))
        return 10;
    // Within the same period the hardware number decides how far the codes reach: up to 18 in
    // table 9, up to 16 in table 8.
    if (from(2012, 8, 21))
        return HardwareNumber >= 50 || (HardwareNumber >= 40 && HardwareNumber <= 42) ? 9 : 8;
    if (from(2011, 12, 22))
        return HardwareNumber >= 35 ? 7 : 6;
    // The table numbers from here down stay distinct, although tables 0 to 3 all copy Oldest up to
    // code 26 and so have equal contents.
    if (from(2011, 11, 25))
        return 3;
    if (from(2011, 8, 30))
        return 2;
    if (from(2011, 7, 14))
        return 1;
    return 0;
}

void BuildList(std::vector<TTextEnumListItem>& List, const TTable& Table, int Highest, int Lowest)
{
    List.clear();
    // Limits outside the table are pulled in, so Table[c] stays in range. A Highest below Lowest
    // or below 0 leaves the list empty.
    const int lo = std::min(Lowest, CodeCount - 1);
    const int hi = std::min(Highest, CodeCount - 1);
    for (int c = std::max(lo, 0); c <= hi; ++c) {
        const TEntry& entry = Table[c];
        // Kept as an index, because the variants added below may make the vector reallocate and
        // would invalidate a reference.
        const std::size_t entryIndex = List.size();
        List.push_back(Item(entry.Type, entry.Variants, entry.Group, NameOf(entry.Type), c, 0));

        QString label = NameOf(entry.Type);
        // Counts the names that have gone into label, the entry's own name included.
        int merged = label.isEmpty() ? 0 : 1;
        // Sub-index 0 belongs to the code's own item and variants count up from 1. PromoteFeatured
        // relies on this to see where a code begins.
        int sub = 1;
        int listed = 0;
        for (const TVariant* pair = entry.Variants; pair && (pair->Named || pair->Alternatives); ++pair) {
            QString a;
            std::size_t namedIndex = 0;
            if (pair->Named) {
                namedIndex = List.size();
                List.push_back(Item(pair->Named, nullptr, nullptr, NameOf(pair->Named), c, sub));
                a = NameOf(pair->Named);
                ++listed;
                ++sub;
            }
            // The pair's first type stands for all of it: its descriptor alone decides whether the
            // pair is merged.
            const TType* leading = pair->Named ? pair->Named : pair->Alternatives ? pair->Alternatives[0] : nullptr;
            if (pair->Alternatives) {
                if (a.isEmpty())
                    a = NameOf(pair->Alternatives[0]);
                int p = int(a.size()), s = int(a.size()), count = 0;
                for (const TType* const* x = pair->Alternatives; *x; ++x, ++count) {
                    // Only a pair without a named type is narrowed to what its alternatives share;
                    // otherwise the named type's text stays whole.
                    if (IsMergeable(leading) && !pair->Named)
                        NarrowCutPoints(a, NameOf(*x), p, s);
                    List.push_back(Item(*x, nullptr, nullptr, NameOf(*x), c, sub));
                    ++listed;
                    ++sub;
                }
                const int n = int(a.size());
                // No shared front was found, so the first name is kept entire rather than reduced
                // to nothing.
                if (p == 0)
                    p = n;
                // An S still at n was never narrowed and means no back. Otherwise it is limited to
                // what lies behind the front. The four Hana types end with p 4 and s 0, which
                // gives "Hana".
                s = s == n ? 0 : std::min(n - p, s);
                a = a.left(p) + a.right(s);
                if (pair->Named) {
                    List[namedIndex].Text = a;
                    List[namedIndex].Count = count;
                }
            }
            if (IsMergeable(leading) && !a.isEmpty()) {
                ++merged;
                label = label.isEmpty() ? a : label + QStringLiteral(" / ") + a;
            }
        }
        TTextEnumListItem& item = List[entryIndex];
        // Only an entry without a name of its own takes the joined label, and only when at least
        // two names went in. Code 15 of Newest becomes "Hana / VUSK Rail 4", as Romano is not
        // mergeable; a lone "Hana" pair leaves the text empty.
        if (item.Text.isEmpty() && merged > 1 && !label.isEmpty())
            item.Text = label;
        // Counts every variant item that follows, merged into the label or not: 4 + 2 + 1 = 7 for
        // code 15 of Newest.
        item.Count = listed;
    }
}

void PromoteFeatured(std::vector<TTextEnumListItem>& List)
{
    // A code's item and its variants move together.
    std::vector<std::vector<TTextEnumListItem>> codes;
    for (TTextEnumListItem& item : List) {
        // The check for empty gives a list that starts with a variant a group to go into. Every
        // group receives an item straight away, so front() below always has one.
        if (item.SubIndex == 0 || codes.empty())
            codes.emplace_back();
        codes.back().push_back(std::move(item));
    }
    auto featured = [](const std::vector<TTextEnumListItem>& code) {
        return std::find(std::begin(Featured), std::end(Featured), code.front().Type) != std::end(Featured);
    };
    // The stable form keeps the code order within both parts. With Newest from code 0, codes 2 and
    // 3 come first, followed by 0, 1, 4 and so on. Afterwards an item's place says nothing about
    // its code, which has to be read from Code.
    std::stable_partition(codes.begin(), codes.end(), featured);
    List.clear();
    for (auto& code : codes)
        for (TTextEnumListItem& item : code)
            List.push_back(std::move(item));
}

} // namespace InjectorCatalogue
