// Plain records to and from JSON, by member name. A record type lists its members once,
// in declaration order, with the name each has in JSON:
//
//     struct PlayerAuth
//     {
//         int AuthType = 0;
//
//         static constexpr auto Fields()
//         {
//             return std::tuple{engine::Field{"AuthType", &PlayerAuth::AuthType}};
//         }
//     };
//
// Reading keeps the default of every member that is missing and ignores members the
// record does not list. A member of the wrong type, an integer outside its type's range
// or a number that is not finite is refused: one warning names the source and the
// member, and the member keeps its default; nothing is thrown. An array member is taken
// whole or not at all. Writing lists the members in declaration order.
// Member types: int, std::int64_t, float, double, bool, std::string, other records, and
// std::vector of any of these.
#pragma once

#include "engine/records/JsonDocument.h"
#include "engine/records/RecordJson.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine
{

// One member of a record: its name in JSON and the pointer to it.
template <typename R, typename M>
struct Field
{
    const char* Name;
    M R::*Member;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <typename R, typename M> Field(const char*, M R::*) -> Field<R, M>;

// A type with a static Fields() listing its members as a tuple of Field.
template <typename T>
concept RecordType = requires
{
    T::Fields();
};

// Fills record from JSON text. False, with one warning and the record untouched, when the
// text is not valid JSON, nests too deep (JsonNesting) or is not an object. context names the source in log
// lines, for example "playerAuth.json". Refused members are logged but still return true; when refused is
// given it receives their number, for callers that must not go on with a partly read record.
template <RecordType T>
bool ReadRecord(std::string_view text, T& record, std::string_view context, int* refused = nullptr);
// The same from a JSON value already parsed (a document's root or one of its members).
// A template over exactly RecordJson::Node, so that text never converts to a JSON value.
template <RecordType T, std::same_as<RecordJson::Node> J>
bool ReadRecord(const J& json, T& record, std::string_view context, int* refused = nullptr);

// The record as JSON text, members in declaration order.
template <RecordType T>
std::string WriteRecord(const T& record, JsonLayout layout = JsonLayout::PRETTY);

// ---------------------------------------------------------------------------------------
// Implementation: templates over the members; every JSON operation is out of line in
// RecordJson.

namespace record_detail
{

template <typename M>
struct IsVector : std::false_type
{
};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type
{
};

template <typename M>
concept Scalar = std::is_same_v<M, int> || std::is_same_v<M, std::int64_t> || std::is_same_v<M, float> ||
    std::is_same_v<M, double> || std::is_same_v<M, bool> || std::is_same_v<M, std::string>;

template <typename M>
constexpr const char* Expected()
{
    if constexpr (std::is_same_v<M, int>)
        return "an integer in 32-bit range";
    else if constexpr (std::is_same_v<M, std::int64_t>)
        return "an integer in 64-bit range";
    else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>)
        return "a finite number";
    else if constexpr (std::is_same_v<M, bool>)
        return "true or false";
    else if constexpr (std::is_same_v<M, std::string>)
        return "a string";
    else
        return "an object";
}

// Where the reader is: the source's name and the path of the member being read.
struct Reader
{
    std::string_view Context;
    std::string Path;
    int Refused = 0;
};

template <RecordType T>
void ReadFields(const RecordJson::Node& object, T& record, Reader& reader);

// Reads one value of member type M. False when the value does not have M's shape; out is
// then untouched (a nested record's own members report themselves).
template <typename M>
bool ReadValue(const RecordJson::Node& node, M& out, Reader& reader)
{
    if constexpr (Scalar<M>)
    {
        return RecordJson::Get(node, out);
    }
    else if constexpr (IsVector<M>::value)
    {
        using E = typename M::value_type;
        static_assert(Scalar<E> || RecordType<E>, "record arrays hold scalars or records");
        if (!RecordJson::IsArray(node))
            return false;
        const std::size_t size = RecordJson::Size(node);
        M items(size);
        if constexpr (RecordType<E>)
        {
            // Check every item first, so that a bad item refuses the array before any
            // item has logged about its own members.
            for (std::size_t i = 0; i < size; ++i)
                if (!RecordJson::IsObject(RecordJson::At(node, i)))
                    return false;
            const std::size_t mark = reader.Path.size();
            for (std::size_t i = 0; i < size; ++i)
            {
                reader.Path.append("[").append(std::to_string(i)).append("]");
                ReadFields(RecordJson::At(node, i), items[i], reader);
                reader.Path.resize(mark);
            }
        }
        else
        {
            for (std::size_t i = 0; i < size; ++i)
            {
                E item{}; // not items[i]: std::vector<bool> hands out proxies
                if (!RecordJson::Get(RecordJson::At(node, i), item))
                    return false;
                items[i] = std::move(item);
            }
        }
        out = std::move(items);
        return true;
    }
    else
    {
        static_assert(RecordType<M>, "a record member is a scalar, a record or a std::vector of either");
        if (!RecordJson::IsObject(node))
            return false;
        ReadFields(node, out, reader);
        return true;
    }
}

template <typename R, typename M>
void ReadMember(const RecordJson::Node& object, const Field<R, M>& field, R& record, Reader& reader)
{
    const RecordJson::Node* node = RecordJson::Member(object, field.Name);
    if (!node)
        return;
    const std::size_t mark = reader.Path.size();
    if (mark > 0)
        reader.Path += '.';
    reader.Path += field.Name;
    if (!ReadValue(*node, record.*field.Member, reader))
    {
        ++reader.Refused;
        if constexpr (IsVector<M>::value)
            RecordJson::RefuseMember(reader.Context, reader.Path, Expected<typename M::value_type>(), true);
        else
            RecordJson::RefuseMember(reader.Context, reader.Path, Expected<M>(), false);
    }
    reader.Path.resize(mark);
}

template <RecordType T>
void ReadFields(const RecordJson::Node& object, T& record, Reader& reader)
{
    std::apply([&](const auto&... field) { (ReadMember(object, field, record, reader), ...); }, T::Fields());
}

template <typename M>
void WriteValue(RecordJson::Node& node, const M& value)
{
    if constexpr (Scalar<M>)
    {
        RecordJson::Set(node, value);
    }
    else if constexpr (IsVector<M>::value)
    {
        using E = typename M::value_type;
        RecordJson::MakeArray(node);
        for (const E& item : value)
            WriteValue(RecordJson::Append(node), item);
    }
    else
    {
        RecordJson::MakeObject(node);
        std::apply([&](const auto&... field)
                   { (WriteValue(RecordJson::Add(node, field.Name), value.*field.Member), ...); },
                   M::Fields());
    }
}

} // namespace record_detail

template <RecordType T, std::same_as<RecordJson::Node> J>
bool ReadRecord(const J& json, T& record, std::string_view context, int* refused)
{
    if (refused)
        *refused = 0;
    if (!RecordJson::IsObject(json))
    {
        RecordJson::RefuseDocument(context, "not a JSON object");
        return false;
    }
    record_detail::Reader reader{context, {}};
    record_detail::ReadFields(json, record, reader);
    if (refused)
        *refused = reader.Refused;
    return true;
}

template <RecordType T>
bool ReadRecord(std::string_view text, T& record, std::string_view context, int* refused)
{
    if (refused)
        *refused = 0;
    JsonDocument document;
    if (!document.Parse(text))
    {
        RecordJson::RefuseDocument(context, document.Error());
        return false;
    }
    return ReadRecord(document.Root(), record, context, refused);
}

template <RecordType T>
std::string WriteRecord(const T& record, JsonLayout layout)
{
    JsonDocument document;
    record_detail::WriteValue(document.Root(), record);
    return document.Dump(layout);
}

} // namespace engine
