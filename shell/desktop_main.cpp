// quorix-desktop: the native window hosting the site, and its loopback server.
//
//   quorix-desktop [FILE…]          open the window (or hand FILEs to the running one)
//   quorix-desktop --serve [PORT] [--assets IMAGE]
//                                   answer HTTP on 127.0.0.1 with the app scheme's handler,
//                                   from the linked-in table or from a packed image file
//                                   (previews and tests of other builds of the site)
//
// Setting QUORIX_PROBE in the environment makes the window report, on standard output,
// what the desktop tests check: page loads, the page script's state and every event
// that reaches the page. QUORIX_PROBE_EVAL may add the body of an async function to run
// in the page once it has loaded; its JSON result is reported as "probe: eval …".
// Neither changes anything else.
#include "app_scheme.h"
#include "asset_table.h"
#include "config.h"
#include "launch_files.h"
#include "loopback_server.h"
#include "security.h"
#include "single_instance.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace quorix::shell;

bool probing() { return std::getenv("QUORIX_PROBE") != nullptr; }

void probe(const std::string& line) {
    if (!probing()) return;
    std::fprintf(stdout, "probe: %s\n", line.c_str());
    std::fflush(stdout);
}

// Milliseconds since the process started, for the probe's timing lines.
void probeTiming(const char* phase) {
    static const gint64 start = g_get_monotonic_time();
    if (probing()) probe(std::string("timing ") + phase + " " + std::to_string((g_get_monotonic_time() - start) / 1000));
}

int launchFailure(const std::string& why) {
    std::cerr << config::kLaunchFailure << ": " << why << std::endl;
    return 1;
}

struct Shell {
    const AssetTable* table = nullptr;
    SchemeSettings settings;
    SystemRandom random;
    WebKitWebView* view = nullptr;
};

Shell& shell() {
    static Shell s;
    return s;
}

void onSchemeRequest(WebKitURISchemeRequest* request, gpointer) {
    Shell& s = shell();
    auto* r = new Response(answerRequest(webkit_uri_scheme_request_get_uri(request), *s.table, s.settings, s.random));
    GBytes* body = g_bytes_new_with_free_func(r->body.data(), r->body.size(),
                                              [](gpointer p) { delete static_cast<Response*>(p); }, r);
    const gsize size = g_bytes_get_size(body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(size));
    webkit_uri_scheme_response_set_status(response, guint(r->status), nullptr);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : r->headers) {
        if (name == "Content-Type") webkit_uri_scheme_response_set_content_type(response, value.c_str());
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
}

// Emits an application event to the page. Callable from any thread: the work is moved
// to the main loop, where the webview lives.
void emitToPage(std::string_view name, const std::string& payload) {
    struct Pending {
        std::string name, payload;
    };
    probe("emit " + std::string(name) + " " + payload);
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* p = static_cast<Pending*>(data);
            if (WebKitWebView* view = shell().view) {
                GVariantDict args;
                g_variant_dict_init(&args, nullptr);
                g_variant_dict_insert(&args, "name", "s", p->name.c_str());
                g_variant_dict_insert(&args, "payload", "s", p->payload.c_str());
                // The payload travels as a string argument and is parsed in the page: it
                // is never spliced into script text.
                webkit_web_view_call_async_javascript_function(
                    view, "window.dispatchEvent(new CustomEvent(name, { detail: JSON.parse(payload) }));", -1,
                    g_variant_dict_end(&args), nullptr, nullptr, nullptr, nullptr, nullptr);
            }
            return G_SOURCE_REMOVE;
        },
        new Pending{std::string(name), payload}, [](gpointer data) { delete static_cast<Pending*>(data); });
}

// ---- probe mode: what the desktop tests observe --------------------------------

// The body of an async function: the page bootstrap builds the search palette, so its
// dialog shows that the page's modules ran (waited for, up to ten seconds).
constexpr const char* kProbePageState = R"js(
  for (let i = 0; i < 200 && !document.querySelector('dialog.palette'); ++i) await new Promise((r) => setTimeout(r, 50));
  let csp = 'off';
  try { new Function('return 1')(); } catch (e) { csp = 'on'; }
  const palette = document.querySelector('dialog.palette') !== null;
  return JSON.stringify({ title: document.title, lang: document.documentElement.lang, palette, csp });
)js";

constexpr const char* kProbeListener = R"js(
  window.addEventListener('quorix://fichiers-ouverts', (e) => {
    console.log('probe: dom-event ' + JSON.stringify(e.detail));
  });
)js";

void onProbeState(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!value) {
        probe(std::string("page-error ") + (error ? error->message : "?"));
        g_clear_error(&error);
        return;
    }
    g_autofree char* text = jsc_value_to_string(value);
    probe(std::string("page ") + text);
    g_object_unref(value);
}

void onProbeEval(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!value) {
        probe(std::string("eval-error ") + (error ? error->message : "?"));
        g_clear_error(&error);
        return;
    }
    g_autofree char* json = jsc_value_to_json(value, 0);
    probe(std::string("eval ") + (json ? json : "undefined"));
    g_object_unref(value);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    probe(std::string("loaded ") + webkit_web_view_get_uri(view));
    // Module scripts run after parsing; give them their turn before reading state.
    g_timeout_add(300, [](gpointer v) -> gboolean {
        webkit_web_view_call_async_javascript_function(WEBKIT_WEB_VIEW(v), kProbePageState, -1, nullptr, nullptr, nullptr,
                                                       nullptr, onProbeState, nullptr);
        if (const char* body = std::getenv("QUORIX_PROBE_EVAL"))
            webkit_web_view_call_async_javascript_function(WEBKIT_WEB_VIEW(v), body, -1, nullptr, nullptr, nullptr,
                                                           nullptr, onProbeEval, nullptr);
        return G_SOURCE_REMOVE;
    }, view);
}

// ---- the window ----------------------------------------------------------------

// The window icon: the application icon of the site, brought to 32 × 32 RGBA pixels,
// so the window and the pages show one and the same mark.
GdkPixbuf* windowIcon() {
    const auto png = assetLookup(*shell().table, "/icons/quorix-192.png");
    if (!png) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* icon = nullptr;
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png->data()), png->size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr))
        if (GdkPixbuf* full = gdk_pixbuf_loader_get_pixbuf(loader))
            icon = gdk_pixbuf_scale_simple(full, config::kIconSize, config::kIconSize, GDK_INTERP_HYPER);
    g_object_unref(loader);
    return icon;
}

WebKitWebContext* makeContext() {
    // Persistent, per-user storage: web storage, IndexedDB and service-worker caches
    // survive restarts under the user's data and cache directories.
    const std::string id(config::kApplicationId);
    g_autofree gchar* data = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
    g_autofree gchar* cache = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data,
                                                                        "base-cache-directory", cache, nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    const std::string scheme(config::kScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), onSchemeRequest, nullptr, nullptr);
    // Secure and CORS-enabled: module scripts, fetch, WebAssembly streaming and
    // workers treat the scheme like https.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    return context;
}

GtkWidget* makeWindow(WebKitWebContext* context) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), std::string(config::kWindowTitle).c_str());
    gtk_window_set_role(GTK_WINDOW(window), std::string(config::kWindowLabel).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), config::kWidth, config::kHeight);
    GdkGeometry hints{};
    hints.min_width = config::kMinWidth;
    hints.min_height = config::kMinHeight;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
    if (GdkPixbuf* icon = windowIcon()) {
        gtk_window_set_icon(GTK_WINDOW(window), icon);
        g_object_unref(icon);
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (probing()) {
        WebKitUserScript* listener = webkit_user_script_new(kProbeListener, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, listener);
        webkit_user_script_unref(listener);
    }
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, probing());
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                              "user-content-manager", content, nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    shell().view = view;
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {
                         shell().view = nullptr;
                         gtk_main_quit();
                     }), nullptr);
    const std::string page = std::string(config::kOrigin) + "/" + std::string(config::kWindowPage);
    webkit_web_view_load_uri(view, page.c_str());
    gtk_widget_show_all(window);
    probe("window " + std::string(config::kWindowLabel));
    return window;
}

int serve(int argc, char** argv, const AssetTable& embedded) {
    long port = 8123;
    const AssetTable* table = &embedded;
    static std::string image;  // the loaded image outlives the server
    static std::optional<AssetTable> loaded;
    if (argc > 3 && std::string_view(argv[argc - 2]) == "--assets") {
        std::ifstream in(argv[argc - 1], std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        image = bytes.str();
        loaded = AssetTable::fromImage(image);
        if (!in || !loaded || !loaded->find("/index.html")) {
            std::cerr << "quorix-desktop --serve: « " << argv[argc - 1] << " » n'est pas une table de ressources lisible.\n";
            return 2;
        }
        table = &*loaded;
        argc -= 2;
    }
    if (argc > 2) {
        char* end = nullptr;
        port = std::strtol(argv[2], &end, 10);
        if (!end || *end || port < 0 || port > 65535) {
            std::cerr << "quorix-desktop --serve: « " << argv[2] << " » n'est pas un numéro de port (0 à 65535).\n";
            return 2;
        }
    }
    ServeOptions options;
    options.port = std::uint16_t(port);
    options.policy = serializePolicy(desktopPolicy());
    options.onListening = [](const std::string& origin) {
        std::cout << "Quorix sert le site sur " << origin << "/ (Ctrl+C pour arrêter)" << std::endl;
    };
    std::string error;
    const int status = serveLoopback(*table, options, error);
    if (status != 0) std::cerr << "quorix-desktop --serve: " << error << std::endl;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    probeTiming("start");
    // 1. Static configuration and the asset table.
    const AssetTable& table = embeddedAssets();
    if (!table.find("/index.html")) return launchFailure("la table des ressources intégrée est absente ou illisible");
    if (argc > 1 && std::string_view(argv[1]) == "--serve") return serve(argc, argv, table);

    Shell& s = shell();
    s.table = &table;
    s.settings = {std::string(config::kOrigin), serializePolicy(desktopPolicy())};
    const std::vector<std::string> args(argv, argv + argc);

    // 2. The single-instance guard, claimed before any window exists. A later launch
    //    hands over its arguments and leaves without opening anything.
    std::string detail;
    switch (claimSingleInstance(config::kApplicationId, args,
                                [](std::vector<std::string> handed, std::string) {
                                    forwardLaunchFiles(handed, emitToPage);
                                },
                                detail)) {
        case GuardOutcome::HandedOver: return 0;
        case GuardOutcome::NoBus:
            std::cerr << "quorix-desktop: pas de bus de session (" << detail << ") ; lancement sans instance unique.\n";
            break;
        case GuardOutcome::Primary: break;
    }

    // 3. The window, which starts loading the home page; then the start-up hook; then
    //    the event loop until the window closes.
    probeTiming("guard");
    // Without a GPU render node, WebKit's DMA-BUF renderer can only fall back to
    // software after probing for one; asking for the plain path at once saves about a
    // third of a second at start-up (virtual machines, remote and headless displays).
    // A user's own setting of the variable is left alone.
    if (!g_file_test("/dev/dri", G_FILE_TEST_IS_DIR)) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    g_set_prgname(std::string(config::kApplicationId).c_str());  // the window's class, for desktop entries
    g_set_application_name(std::string(config::kProductName).c_str());
    if (!gtk_init_check(&argc, &argv)) return launchFailure("impossible d'ouvrir l'affichage (aucun serveur graphique)");
    probeTiming("display");
    WebKitWebContext* context = makeContext();
    probeTiming("context");
    makeWindow(context);
    probeTiming("window");
    forwardLaunchFiles(args, emitToPage);
    gtk_main();
    g_object_unref(context);
    return 0;
}
