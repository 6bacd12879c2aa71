// The engine's record reader over a record of every member type it supports. Whatever
// it accepts is written back out and read again to the same record, and the JSON
// document it stands on dumps any text it parsed.
#include "FuzzSupport.h"

#include "engine/records/JsonDocument.h"
#include "engine/records/Record.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace
{

struct Inner
{
    int Count = 0;
    std::string Name;
    std::vector<float> Values;

    bool operator==(const Inner&) const = default;
    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Count", &Inner::Count}, engine::Field{"Name", &Inner::Name},
                          engine::Field{"Values", &Inner::Values}};
    }
};

struct Everything
{
    int Int = 0;
    std::int64_t Long = 0;
    float Float = 0.0f;
    double Double = 0.0;
    bool Flag = false;
    std::string Text;
    Inner Child;
    std::vector<Inner> Children;
    std::vector<std::string> Texts;
    std::vector<int> Ints;

    bool operator==(const Everything&) const = default;
    static constexpr auto Fields()
    {
        return std::tuple{
            engine::Field{"Int", &Everything::Int},     engine::Field{"Long", &Everything::Long},
            engine::Field{"Float", &Everything::Float}, engine::Field{"Double", &Everything::Double},
            engine::Field{"Flag", &Everything::Flag},   engine::Field{"Text", &Everything::Text},
            engine::Field{"Child", &Everything::Child}, engine::Field{"Children", &Everything::Children},
            engine::Field{"Texts", &Everything::Texts}, engine::Field{"Ints", &Everything::Ints}};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::QuietLog();
    const std::string_view text = fuzz::AsText(data, size);

    engine::JsonDocument document;
    if (document.Parse(text))
    {
        engine::JsonDocument again;
        fuzz::Expect(again.Parse(document.Dump(engine::JsonLayout::COMPACT)), "a dumped document parses");
        document.Dump(engine::JsonLayout::PRETTY);
    }

    Everything record;
    if (!engine::ReadRecord(text, record, "fuzz"))
    {
        fuzz::Expect(record == Everything{}, "a refused document leaves the record untouched");
        return 0;
    }
    for (engine::JsonLayout layout : {engine::JsonLayout::COMPACT, engine::JsonLayout::PRETTY})
    {
        Everything reread;
        int refused = -1;
        fuzz::Expect(engine::ReadRecord(engine::WriteRecord(record, layout), reread, "fuzz", &refused),
                     "a written record reads back");
        fuzz::Expect(refused == 0, "a written record has no refused member");
        // A text with invalid UTF-8 is written with U+FFFD in its place: compare what was written.
        fuzz::Expect(engine::WriteRecord(reread, layout) == engine::WriteRecord(record, layout),
                     "a written record reads back the same");
    }
    return 0;
}
