// An owned JSON document: text parsed into a tree, or a tree dumped to text. It holds
// the tree behind a pointer so that its header stays free of nlohmann's full library.
#pragma once

#include "engine/records/RecordJson.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{

enum class JsonLayout
{
    PRETTY, // one member per line, indented by four spaces
    COMPACT // one line, no spaces
};

class JsonDocument
{
public:
    JsonDocument(); // holds null
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Replaces the tree with the parsed text. False when the text is not valid JSON or
    // nests deeper than JsonNesting::MAX_DEPTH (nothing of it is built then); the tree is
    // null and Error() says which. Never throws.
    bool Parse(std::string_view text);
    // Why the last Parse failed, for a log line ("not valid JSON"); empty after a success.
    const std::string& Error() const { return m_error; }

    RecordJson::Node& Root() { return *m_root; }
    const RecordJson::Node& Root() const { return *m_root; }

    // The tree as text. Invalid UTF-8 inside strings is written as U+FFFD instead of
    // failing, so that a damaged name can never stop a save.
    std::string Dump(JsonLayout layout = JsonLayout::PRETTY) const;

private:
    std::unique_ptr<RecordJson::Node> m_root;
    std::string m_error;
};

} // namespace engine
