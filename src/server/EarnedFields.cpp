/*
 * Decides whether a direct write to a player's record keeps to the rules of the earned fields, and
 * what Gold a purchase leaves. FromLeaves turns the stored leaves into EarnedValues and forgives
 * damaged ones; Judge then sets a proposed write against those values and reads it strictly. Both
 * find a field's value through _written, and _covers tells which fields a write reaches. Nothing
 * is kept between calls, so the stored values are only as fresh as the leaves passed in, and the
 * verdict's Gold is for the caller to store.
 */
#include "server/EarnedFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace cloud
{
namespace
{
using Json = nlohmann::json;

// Whole numbers past this are not the game's (its counters are 32-bit).
constexpr double M_LARGEST = 9007199254740992.0; // 2^53
// This bound also keeps std::stoll below from overflowing: the largest piece it sees is 999999.
constexpr std::size_t M_MAX_SHIP_DIGITS = 6;

bool _under(const std::string& inner, const std::string& outer)
{
    // The slash keeps siblings apart: "a/Gold/x" is under "a/Gold", "a/GoldX" is not. The size
    // test comes first so that the index is in range.
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

// A write at path replaces everything at or below it, and a leaf on the way down to it.
bool _covers(const std::string& path, const std::string& field)
{
    // For the field "r/Gold", writes at "r", "r/Gold" and "r/Gold/x" all count, the last because
    // it would turn the leaf into an object; a write at "r/Life" does not.
    return path == field || _under(field, path) || _under(path, field);
}

std::optional<std::int64_t> _wholeNumber(const Json& value)
{
    // Tested first because get<double> throws on a value that is not a number.
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    // 3.0 passes as 3 and 3.5 does not. The range test comes before the cast, which is undefined
    // for a double that does not fit.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > M_LARGEST)
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// The skins of an unlocked list ("0,3,7"): strict, or skipping bad pieces. Skin 0 comes
// first whether or not the text names it.
std::optional<std::vector<std::int64_t>> _ships(const Json& value, bool strict)
{
    std::vector<std::int64_t> ships{0};
    if (!value.is_string())
        return strict ? std::nullopt : std::optional(ships);
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t start = 0;
    // An empty text names no ship, which leaves skin 0 alone. Since start may equal the size, a
    // trailing comma yields one last empty piece, so "0,3," is refused when strict and reads as 0
    // and 3 otherwise.
    while (!text.empty() && start <= text.size())
    {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string piece = text.substr(start, comma - start);
        const bool digits =
            !piece.empty() && piece.size() <= M_MAX_SHIP_DIGITS &&
            std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits && strict)
            return std::nullopt;
        if (digits)
        {
            const std::int64_t ship = std::stoll(piece);
            const bool known = std::find(ships.begin(), ships.end(), ship) != ships.end();
            // Skin 0 is in the list from the start, so naming it is no repeat; "3,3" is refused
            // when strict and gives one 3 otherwise.
            if (known && ship != 0 && strict)
                return std::nullopt; // a ship is bought once
            if (!known)
                ships.push_back(ship);
        }
        start = comma + 1;
    }
    return ships;
}

// What the write leaves in the field: the value of its leaf there, null when it leaves
// none, nullopt when it makes the field an object (no field of these is one).
std::optional<Json> _written(const std::vector<NodeLeaf>& leaves, const std::string& field)
{
    for (const NodeLeaf& leaf : leaves)
        if (_under(leaf.Path, field))
            return std::nullopt;
    for (const NodeLeaf& leaf : leaves)
        if (leaf.Path == field)
        {
            // With exceptions off, bad JSON comes back as a discarded value, which is reported
            // like an object: nullopt.
            Json value = Json::parse(leaf.Value, nullptr, false);
            return value.is_discarded() ? std::nullopt : std::optional(std::move(value));
        }
    return Json();
}

std::string _has(std::int64_t value)
{
    return ": it is " + std::to_string(value);
}
} // namespace

std::int64_t EarnedFields::ShipPrice(std::size_t shipsBought)
{
    // The index stops at the last entry: 0 ships bought gives 1000, 1 gives 2000, and 3 or more
    // give 5000.
    return SHIP_PRICES[std::min(shipsBought, SHIP_PRICES.size() - 1)];
}

std::vector<std::string> EarnedFields::Paths(const std::string& root)
{
    std::vector<std::string> paths;
    for (const char* name : NAMES)
        paths.push_back(root + "/" + name);
    return paths;
}

bool EarnedFields::Touches(const std::string& root, const std::string& path)
{
    return std::any_of(NAMES.begin(), NAMES.end(),
                       [&](const char* name) { return _covers(path, root + "/" + name); });
}

EarnedValues EarnedFields::FromLeaves(const std::string& root, const std::vector<NodeLeaf>& stored)
{
    const auto read = [&](const char* name) {
        const std::optional<Json> value = _written(stored, root + "/" + name);
        // An object or an unreadable leaf becomes null here, so the readers below treat it as a
        // missing field.
        return value.value_or(Json());
    };
    const auto whole = [&](const char* name) {
        // A negative stored number also reads as 0.
        return std::max<std::int64_t>(0, _wholeNumber(read(name)).value_or(0));
    };
    EarnedValues values;
    values.CurrLevel = whole(CURR_LEVEL);
    values.Gold = whole(GOLD);
    values.Life = whole(LIFE);
    values.CurrTextureIndex = whole(CURR_TEXTURE_INDEX);
    // The dereference holds because _ships returns a list on every path when it is not strict.
    values.Ships = *_ships(read(ITEMS_UNLOCKED), false);
    const Json isTest = read(IS_TEST);
    values.IsTest = isTest.is_boolean() && isTest.get<bool>();
    return values;
}

// The rules run in a fixed order and the first one broken gives the refusal. Life and ships come
// before Gold because they add up the price, and ships come before the selected ship, which is
// looked up in the list as the write leaves it.
EarnedVerdict EarnedFields::Judge(const std::string& root, const std::string& path,
                                  const std::vector<NodeLeaf>& leaves, const EarnedValues& stored)
{
    // A field the write covers takes its written value (none: a new record's); the others stay.
    const auto field = [&](const char* name) -> std::optional<Json> {
        // nullopt can mean a field out of the write's reach or a value that cannot be used. The
        // callers below ask _covers first, so for them it means the second.
        const std::string at = root + "/" + name;
        return _covers(path, at) ? _written(leaves, at) : std::optional<Json>();
    };
    const auto wholeOr = [&](const char* name, std::int64_t kept) -> std::optional<std::int64_t> {
        const std::string at = root + "/" + name;
        if (!_covers(path, at))
            return kept;
        const std::optional<Json> value = field(name);
        if (!value)
            return std::nullopt;
        // A field the write removes counts as 0. Deleting the whole record of a player at level 5
        // is therefore refused by the level rule.
        return value->is_null() ? std::optional<std::int64_t>(0) : _wholeNumber(*value);
    };

    const std::optional<std::int64_t> level = wholeOr(CURR_LEVEL, stored.CurrLevel);
    if (!level || *level != stored.CurrLevel)
        return {"CurrLevel changes only with a verified run (POST /v1/runs)" + _has(stored.CurrLevel), {}};
    if (_covers(path, root + "/" + IS_TEST))
    {
        const std::optional<Json> isTest = field(IS_TEST);
        // A removed flag counts as false, so it may go only when the stored flag is false.
        const bool kept =
            isTest && (isTest->is_null() ? !stored.IsTest
                                         : isTest->is_boolean() && isTest->get<bool>() == stored.IsTest);
        if (!kept)
            return {"IsTest is the administrator's to set", {}};
    }

    std::int64_t price = 0;
    const std::optional<std::int64_t> life = wholeOr(LIFE, stored.Life);
    if (!life || *life < 0)
        return {"Life is a whole number of repair kits, 0 or more", {}};
    // Going from 2 kits to 5 costs 3 × 200 = 600, and lowering the number gives nothing back. The
    // 2^53 limit in _wholeNumber keeps the product within 64 bits.
    if (*life > stored.Life)
        price += (*life - stored.Life) * REPAIR_KIT_PRICE;

    std::vector<std::int64_t> ships = stored.Ships;
    if (_covers(path, root + "/" + ITEMS_UNLOCKED))
    {
        const std::optional<Json> value = field(ITEMS_UNLOCKED);
        // A removed list counts as skin 0 alone, which the check below accepts only from a player
        // who has no other ship.
        const std::optional<std::vector<std::int64_t>> written =
            value && value->is_null() ? std::optional(std::vector<std::int64_t>{0})
            : value                   ? _ships(*value, true)
                                      : std::nullopt;
        if (!written)
            return {"ItemsUnlocked is ship numbers separated by commas, each once", {}};
        // Once every stored ship is found, the extra length of the written list is the number of
        // new ships, as neither list repeats one. Skin 0 is counted in the size but was not
        // bought, hence i - 1: from {0,3} to "0,3,7,9" the prices are those for 1 and 2 ships
        // bought, 2000 + 4000 = 6000.
        for (const std::int64_t ship : stored.Ships)
            if (std::find(written->begin(), written->end(), ship) == written->end())
                return {"a ship once unlocked stays unlocked: ship " + std::to_string(ship) + " is missing",
                        {}};
        // Each new ship costs the unlock's price for the ships bought before it.
        for (std::size_t i = stored.Ships.size(); i < written->size(); ++i)
            price += ShipPrice(i - 1);
        // The stored ships keep their order; the new ones come after them.
        ships = stored.Ships;
        for (const std::int64_t ship : *written)
            if (std::find(ships.begin(), ships.end(), ship) == ships.end())
                ships.push_back(ship);
    }

    // Looked up in the merged list, so one write can buy ship 7 and select it.
    const std::optional<std::int64_t> selected = wholeOr(CURR_TEXTURE_INDEX, stored.CurrTextureIndex);
    if (!selected || std::find(ships.begin(), ships.end(), *selected) == ships.end())
        return {"CurrTextureIndex names an unlocked ship", {}};

    const std::optional<std::int64_t> gold = wholeOr(GOLD, stored.Gold);
    if (!gold || *gold > stored.Gold)
        return {"Gold rises only with a verified win or a shop video's reward (POST /v1/runs, /v1/rewards)" +
                    _has(stored.Gold),
                {}};
    // Nothing was bought: the verdict carries no Gold, and a lower Gold in the write stands as
    // written.
    if (price == 0)
        return {};
    // The price is held against the stored Gold, not against the Gold the write names.
    if (price > stored.Gold)
        return {"what this write buys costs " + std::to_string(price) + " gold" + _has(stored.Gold), {}};
    // With 5000 stored and a price of 600, a write that says 5000 or 4400 leaves 4400, and one
    // that says 4000 leaves 4000.
    return {{}, std::min(*gold, stored.Gold - price)};
}

} // namespace cloud
