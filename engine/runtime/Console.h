#pragma once
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Runtime;
class Component;
class GameObject;

struct ConsoleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Something a `press` can click (buttons implement it).
class IPressable {
public:
    virtual ~IPressable() = default;
    // False with a reason when it cannot be pressed now (not interactable...).
    virtual bool Press(std::string& why) = 0;
};

// The developer console: one command per line, one JSON reply per command.
class Console {
public:
    // A command handler gets the words after the command name and returns the
    // reply's fields (an object). It throws ConsoleError for a failed command.
    using Handler = std::function<Value(Console&, const std::vector<std::string>& args)>;
    static void Register(const std::string& command, Handler handler);

    Console(Runtime& runtime, std::ostream& out, float dt);
    ~Console();

    // Runs one line; returns false when the command failed.
    bool RunLine(const std::string& line);
    // Runs every line; the exit code is 1 when any command failed.
    int RunScript(std::istream& in);

    Runtime& runtime() { return runtime_; }
    float dt() const { return dt_; }
    bool anyFailed() const { return failed_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Helpers for handlers.
    static std::vector<std::string> Tokenize(const std::string& line);
    // A word as a JSON value when it parses as one, else as a string.
    static Value ParseValue(const std::string& word);
    static GameObject* FindObject(const std::string& path);  // throws ConsoleError when absent
    // "PATH#Component" -> the component; "PATH#Component.member" splits off member.
    static Component* FindComponent(const std::string& spec, std::string* member = nullptr);
    void Write(const Value& v);

private:
    Runtime& runtime_;
    std::ostream& out_;
    float dt_;
    bool failed_ = false;
    bool quit_ = false;
    int sink_ = -1;
};

}  // namespace engine
