// The README's example lines that say what they print are run as written, each in a
// fresh data folder, and must print just that: changing what the game prints means
// changing the README with it.
#include "support/ShellCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct Example
{
    std::string Flags;
    std::string Printed;
};

// Lines of the form: build/starhaul FLAGS   # prints "TEXT"
std::vector<Example> _examples()
{
    std::ifstream readme(STARHAUL_README);
    static const std::regex s_example(R"re(^build/starhaul ([^#]*?)\s+# prints "(.*)"$)re");
    std::vector<Example> examples;
    std::smatch match;
    for (std::string line; std::getline(readme, line);)
        if (std::regex_match(line, match, s_example))
            examples.push_back({match[1].str(), match[2].str()});
    return examples;
}

std::string _run(const std::string& flags, const fs::path& folder)
{
    const std::string command =
        std::string("'") + STARHAUL_GAME + "' " + flags + " --data-dir '" + folder.string() + "' 2>/dev/null";
    const ShellCommandRun run = RunShellCommand(command);
    EXPECT_EQ(run.Code, 0) << command;
    return run.Out;
}

TEST(ReadmeExamplesTest, EachExampleLinePrintsWhatTheReadmeSays)
{
    const std::vector<Example> examples = _examples();
    ASSERT_FALSE(examples.empty()) << "no example line with '# prints' in " << STARHAUL_README;
    std::string pattern = (fs::temp_directory_path() / "starhaul-readme-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    int index = 0;
    for (const Example& example : examples)
    {
        SCOPED_TRACE(example.Flags);
        const std::string printed = _run(example.Flags, fs::path(pattern) / std::to_string(index++));
        EXPECT_EQ(printed, example.Printed + "\n") << "update the README's line or find what changed";
    }
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

} // namespace
