/*
 * Turns text into a JSON tree and back. Nesting is measured before the parser runs, and every
 * failure leaves a null tree with a reason, while a success clears the reason left by an earlier
 * call.
 */
#include "engine/records/JsonDocument.h"

#include "engine/records/JsonNesting.h"

#include <nlohmann/json.hpp>

namespace engine
{

JsonDocument::JsonDocument() : m_root(std::make_unique<RecordJson::Node>()) {}

JsonDocument::~JsonDocument() = default;

bool JsonDocument::Parse(std::string_view text)
{
    *m_root = nullptr;
    if (JsonNesting::TooDeep(text))
    {
        m_error = JsonNesting::TooDeepReason();
        return false;
    }
    *m_root = RecordJson::Node::parse(text, nullptr, /*allow_exceptions*/ false);
    // With exceptions off, bad text comes back as a discarded value, which null replaces here.
    if (m_root->is_discarded())
    {
        *m_root = nullptr;
        m_error = "not valid JSON";
        return false;
    }
    m_error.clear();
    return true;
}

std::string JsonDocument::Dump(JsonLayout layout) const
{
    const int indent = layout == JsonLayout::PRETTY ? 4 : -1;
    return m_root->dump(indent, ' ', false, RecordJson::Node::error_handler_t::replace);
}

} // namespace engine
