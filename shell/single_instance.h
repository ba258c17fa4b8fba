// The single-instance guard on the session bus.
//
// The first instance owns the well-known name "<application id>.SingleInstance" and
// serves, at the object path made from that name ("." → "/", "-" → "_", leading "/"),
// the method ExecuteCallback(as argv, s cwd). A later launch finds the name taken,
// calls that method with its own arguments and working directory, and exits.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::shell {

std::string singleInstanceBusName(std::string_view applicationId);
std::string singleInstanceObjectPath(std::string_view busName);

enum class GuardOutcome {
    Primary,     // this process holds the name and answers later launches
    HandedOver,  // another instance took our arguments: exit 0 without a window
    NoBus,       // no session bus: run unguarded (`detail` says why)
};

using HandOverCallback = std::function<void(std::vector<std::string> argv, std::string cwd)>;

// Claims the guard. As primary, `callback` runs for each later launch on the thread
// that called claimSingleInstance (its thread-default main context), for as long as
// the process lives. Never throws.
GuardOutcome claimSingleInstance(std::string_view applicationId, const std::vector<std::string>& argv,
                                 HandOverCallback callback, std::string& detail);

}  // namespace quorix::shell
