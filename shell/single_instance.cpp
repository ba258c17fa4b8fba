/*
 * Uses ownership of a session bus name to decide whether this process is the first instance or a
 * later one. The claim registers the callback object, then asks for the name; the winner keeps its
 * connection open and answers calls, while a loser withdraws its object and sends its arguments to
 * the owner. The same string serves as bus name and interface name, and the object path is derived
 * from it, so both sides reach the same address without further agreement.
 */
#include "single_instance.h"

#include <gio/gio.h>

#include <memory>

namespace quorix::shell {

std::string singleInstanceBusName(std::string_view applicationId) {
    return std::string(applicationId) + ".SingleInstance";
}

// Object paths allow only letters, digits and underscores between slashes, hence the change to
// '-': "org.my-app.SingleInstance" gives "/org/my_app/SingleInstance".
std::string singleInstanceObjectPath(std::string_view busName) {
    std::string path = "/";
    for (char c : busName) path += c == '.' ? '/' : c == '-' ? '_' : c;
    return path;
}

namespace {

// Heap-held copy of the callback, passed to the bus as user data and deleted by the function given
// at registration.
struct Served {
    HandOverCallback callback;
};

void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    if (g_strcmp0(method, "ExecuteCallback") != 0) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "unknown method %s", method);
        return;
    }
    const gchar* cwd = nullptr;
    GVariant* argvVariant = nullptr;
    // "@as" hands over a reference that must be released below, while "&s" only borrows a pointer
    // into the parameters. The strings are therefore copied before the reply, which gives up the
    // invocation.
    g_variant_get(parameters, "(@as&s)", &argvVariant, &cwd);
    std::vector<std::string> argv;
    GVariantIter iter;
    g_variant_iter_init(&iter, argvVariant);
    const gchar* item = nullptr;
    while (g_variant_iter_next(&iter, "&s", &item)) argv.emplace_back(item);
    std::string dir = cwd ? cwd : "";
    g_variant_unref(argvVariant);
    // Answer first: the later launch waits for this reply before it exits.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    // Runs last, so a slow callback does not hold up the sender, whose call has a time limit.
    static_cast<Served*>(data)->callback(std::move(argv), std::move(dir));
}

// The returned pointer refers to a static string that the next call overwrites, so it must be
// parsed at once, as claimSingleInstance does.
const char* introspection(const std::string& interfaceName) {
    static std::string xml;
    xml = "<node><interface name='" + interfaceName +
          "'><method name='ExecuteCallback'><arg type='as' name='argv' direction='in'/>"
          "<arg type='s' name='cwd' direction='in'/></method></interface></node>";
    return xml.c_str();
}

std::string currentDirectory() {
    g_autofree gchar* cwd = g_get_current_dir();
    return cwd ? cwd : "";
}

bool handOver(GDBusConnection* bus, const std::string& name, const std::string& path,
              const std::vector<std::string>& argv, std::string& detail) {
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    // D-Bus strings must be UTF-8; an argument that is not is sent in a lossy form,
    // which the receiving filter then drops like any missing file.
    for (const auto& a : argv) {
        g_autofree gchar* valid = g_utf8_make_valid(a.c_str(), gssize(a.size()));
        g_variant_builder_add(&items, "s", valid);
    }
    // The directory travels with the arguments because the receiver has its own, and relative
    // paths would otherwise resolve against the wrong place.
    const std::string cwd = currentDirectory();
    g_autofree gchar* validCwd = g_utf8_make_valid(cwd.c_str(), -1);
    GError* error = nullptr;
    // Waits at most 10000 milliseconds for the reply. Auto-start is off, so the call fails if the
    // owner has gone instead of asking the bus to launch a service. Passing the builder to
    // g_variant_new uses it up, so it needs no clearing.
    GVariant* reply = g_dbus_connection_call_sync(bus, name.c_str(), path.c_str(), name.c_str(), "ExecuteCallback",
                                                  g_variant_new("(ass)", &items, validCwd), nullptr,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, 10000, nullptr, &error);
    if (!reply) {
        detail = error ? error->message : "no reply";
        g_clear_error(&error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

}  // namespace

// NoBus also covers a failed registration, a failed name request and two failed hand-overs. A
// failed first hand-over followed by a successful claim returns Primary with text left in detail,
// so the outcome must be read first.
GuardOutcome claimSingleInstance(std::string_view applicationId, const std::vector<std::string>& argv,
                                 HandOverCallback callback, std::string& detail) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        detail = error ? error->message : "no session bus";
        g_clear_error(&error);
        return GuardOutcome::NoBus;
    }
    const std::string name = singleInstanceBusName(applicationId);
    const std::string path = singleInstanceObjectPath(name);

    // Two attempts: a first instance that exits between our name request and our call
    // leaves the name free, and the second attempt then takes it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection(name), nullptr);
        static const GDBusInterfaceVTable vtable = {onMethodCall, nullptr, nullptr, {}};
        auto* served = new Served{callback};
        // The object is registered before the name is requested, so a later launch
        // that sees the name always finds the method behind it.
        const guint id = g_dbus_connection_register_object(
            bus, path.c_str(), node->interfaces[0], &vtable, served,
            [](gpointer p) { delete static_cast<Served*>(p); }, &error);
        // The registration keeps its own reference to the interface description, so the parsed
        // node can be released here.
        g_dbus_node_info_unref(node);
        if (!id) {
            detail = error ? error->message : "cannot register the guard object";
            g_clear_error(&error);
            return GuardOutcome::NoBus;
        }
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", name.c_str(), 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (!reply) {
            g_dbus_connection_unregister_object(bus, id);
            detail = error ? error->message : "RequestName failed";
            g_clear_error(&error);
            return GuardOutcome::NoBus;
        }
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        // With queueing refused, a name held by another process gives a different result at once,
        // and the code below turns to the hand-over.
        if (result == 1 /* primary owner */ || result == 4 /* already owner */) {
            return GuardOutcome::Primary;  // the connection stays open for the process
        }
        // The object must go before the hand-over, since this process is not the owner; a second
        // attempt registers a new one with its own copy of the callback.
        g_dbus_connection_unregister_object(bus, id);
        if (handOver(bus, name, path, argv, detail)) {
            g_object_unref(bus);
            return GuardOutcome::HandedOver;
        }
    }
    g_object_unref(bus);
    return GuardOutcome::NoBus;
}

}  // namespace quorix::shell
