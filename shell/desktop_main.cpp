// quorix-desktop: the native window hosting the site, and its loopback server.
//
//   quorix-desktop [FILE…]          open the window (or hand FILEs to the running one)
//   quorix-desktop --serve [PORT] [--assets IMAGE]
//                                   answer HTTP on 127.0.0.1 with the app scheme's handler,
//                                   from the linked-in table or from a packed image file
//                                   (previews and tests of other builds of the site)
//   quorix-desktop --automation [--assets IMAGE]
//                                   the window, driven by a WebDriver session (see below)
//
// Setting QUORIX_PROBE in the environment makes the window report, on standard output,
// what the desktop tests check: page loads, the page script's state and every event
// that reaches the page. QUORIX_PROBE_EVAL may add the body of an async function to run
// in the page once it has loaded; its JSON result is reported as "probe: eval …".
// Neither changes anything else.
//
// Automation mode is the window as users get it, opened for WebKitWebDriver (which
// starts this program with WEBKIT_INSPECTOR_SERVER set): the session's one browsing
// context is the window's own web view. The mode leaves out only what would make two
// test sessions interfere: the single-instance guard, persistent storage (each session
// starts empty) and the save dialog (downloads go to QUORIX_DOWNLOAD_DIR, or a fresh
// folder under the temporary directory). It reports on standard output the page's
// console, every policy violation and every finished download ("probe: download …").
#include "app_scheme.h"
#include "asset_table.h"
#include "config.h"
#include "launch_files.h"
#include "loopback_server.h"
#include "permissions.h"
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

enum class Mode { Window, Automation };

bool probing() { return std::getenv("QUORIX_PROBE") != nullptr; }

struct Shell {
    const AssetTable* table = nullptr;
    SchemeSettings settings;
    SystemRandom random;
    Mode mode = Mode::Window;
    WebKitWebView* view = nullptr;
    std::string downloads;  // automation mode: where downloads are written
    unsigned downloadCount = 0;
};

Shell& shell() {
    static Shell s;
    return s;
}

bool automated() { return shell().mode == Mode::Automation; }

// Report lines, on standard output: in probe mode, and always under automation (the
// WebDriver harness reads the browser's output for what the protocol does not carry).
bool reporting() { return probing() || automated(); }

void probe(const std::string& line) {
    if (!reporting()) return;
    std::fprintf(stdout, "probe: %s\n", line.c_str());
    std::fflush(stdout);
}

// The probe's timing lines: milliseconds since main() began, then the wall clock in
// milliseconds since the epoch, which the benchmark lines up with the page's own clock.
void probeTiming(const char* phase) {
    static const gint64 start = g_get_monotonic_time();
    if (probing())
        probe(std::string("timing ") + phase + " " + std::to_string((g_get_monotonic_time() - start) / 1000) + " " +
              std::to_string(g_get_real_time() / 1000));
}

int launchFailure(const std::string& why) {
    std::cerr << config::kLaunchFailure << ": " << why << std::endl;
    return 1;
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

// What a page reports as going wrong, handed to the shell, which prints it as
// "probe: problem {kind, text, url}": console errors and warnings, uncaught errors and
// rejections, resources that failed to load, and policy violations. The web process's
// own console output does not reach standard output under automation, so the page
// posts these to the window instead; the console itself still gets every message.
constexpr const char* kProblemListener = R"js(
(() => {
  // A page being left reports nothing more: the loads its navigation cancels (an engine
  // module still streaming, say) fail on purpose, and they are not the page's faults. The
  // navigation is known from its start (beforeunload), before the old page is hidden.
  let leaving = false;
  window.addEventListener('beforeunload', () => { leaving = true; }, true);
  window.addEventListener('pagehide', () => { leaving = true; }, true);
  window.addEventListener('pageshow', () => { leaving = false; }, true);
  const post = (kind, text) => {
    if (leaving) return;
    try { window.webkit.messageHandlers.quorixProbe.postMessage(JSON.stringify({ kind, text: String(text), url: location.href })); } catch {}
  };
  const show = (x) => (x instanceof Error ? `${x.name}: ${x.message}` : typeof x === 'string' ? x : (() => { try { return JSON.stringify(x); } catch { return String(x); } })());
  for (const level of ['error', 'warn']) {
    const original = console[level];
    console[level] = function (...args) { post(`console-${level}`, args.map(show).join(' ')); return original.apply(this, args); };
  }
  window.addEventListener('error', (e) => {
    const t = e.target;
    if (t && t !== window && (t.src || t.href)) post('resource-error', t.src || t.href);
    else post('page-error', e.error ? show(e.error) : e.message);
  }, true);
  window.addEventListener('unhandledrejection', (e) => post('page-error', `unhandled rejection: ${show(e.reason)}`));
  document.addEventListener('securitypolicyviolation', (e) => post('policy-violation', `${e.violatedDirective} ${e.blockedURI}`));
})();
)js";

void onProblem(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    g_autofree char* text = jsc_value_to_string(value);
    probe(std::string("problem ") + text);
}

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
    if (event == WEBKIT_LOAD_STARTED) probeTiming("load-started");
    if (event == WEBKIT_LOAD_COMMITTED) probeTiming("load-committed");
    if (event != WEBKIT_LOAD_FINISHED) return;
    probeTiming("load-finished");
    probe(std::string("loaded ") + webkit_web_view_get_uri(view));
    // Under automation the harness reads the page itself: the state probe's test of
    // the policy would show in the console as a refused evaluation.
    if (!probing()) return;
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

// ---- downloads ---------------------------------------------------------------

// A download's file name as the page suggested it, reduced to a plain name: a page can
// never choose the folder a file is written to.
std::string plainName(const char* suggested) {
    g_autofree gchar* base = g_path_get_basename(suggested && *suggested ? suggested : "telechargement");
    std::string name(base);
    if (name == "." || name == ".." || name == G_DIR_SEPARATOR_S) name = "telechargement";
    return name;
}

// The window's own words (its dialogs), in the language of the page shown.
struct Mots {
    const char* prefix;  // the locale's path prefix ("" for the French root)
    const char* saveTitle;
    const char* save;
    const char* cancel;
    const char* openQuestion;  // asked before a web address leaves for the user's browser
    const char* open;
};
constexpr Mots kMots[] = {
    {"/en/", "Save the file", "_Save", "_Cancel", "Open this address in your web browser?", "_Open"},
    {"/es/", "Guardar el archivo", "_Guardar", "_Cancelar", "¿Abrir esta dirección en su navegador?", "_Abrir"},
    {"/de/", "Datei speichern", "_Speichern", "_Abbrechen", "Diese Adresse im Webbrowser öffnen?", "Ö_ffnen"},
    {"/pt/", "Guardar o ficheiro", "_Guardar", "_Cancelar", "Abrir este endereço no seu navegador?", "_Abrir"},
    {"/ar/", "حفظ الملف", "_حفظ", "_إلغاء", "هل تريد فتح هذا العنوان في متصفحك؟", "_فتح"},
    {"", "Enregistrer le fichier", "_Enregistrer", "_Annuler", "Ouvrir cette adresse dans votre navigateur ?", "_Ouvrir"},
};

const Mots& mots() {
    const char* uri = shell().view ? webkit_web_view_get_uri(shell().view) : nullptr;
    const std::string_view page = uri ? std::string_view(uri) : std::string_view();
    const std::string_view origin = config::kOrigin;
    const std::string_view path = page.substr(0, origin.size()) == origin ? page.substr(origin.size()) : std::string_view();
    for (const auto& w : kMots)
        if (path.substr(0, std::string_view(w.prefix).size()) == w.prefix) return w;
    return kMots[std::size(kMots) - 1];
}

GtkWindow* toplevel() {
    GtkWidget* top = shell().view ? gtk_widget_get_toplevel(GTK_WIDGET(shell().view)) : nullptr;
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// In the window: the save dialog, opened in the user's download folder on the page's
// suggested name, asks before replacing a file. Closing it cancels the download.
gboolean askDestination(WebKitDownload* download, const char* suggested) {
    const Mots& words = mots();
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(words.saveTitle, toplevel(), GTK_FILE_CHOOSER_ACTION_SAVE, words.save, words.cancel);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    gtk_file_chooser_set_current_folder(chooser, folder && g_file_test(folder, G_FILE_TEST_IS_DIR) ? folder : g_get_home_dir());
    gtk_file_chooser_set_current_name(chooser, plainName(suggested).c_str());
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        g_autofree gchar* uri = gtk_file_chooser_get_uri(chooser);
        // The dialog has asked about an existing file already.
        webkit_download_set_allow_overwrite(download, TRUE);
        webkit_download_set_destination(download, uri);
    } else {
        webkit_download_cancel(download);
    }
    g_object_unref(dialog);
    return TRUE;
}

// Under automation: no dialog; each download gets a folder of its own, so two files of
// the same name never meet and the suggested name stays as the page gave it.
gboolean automatedDestination(WebKitDownload* download, const char* suggested) {
    Shell& s = shell();
    const std::string folder = s.downloads + G_DIR_SEPARATOR_S + std::to_string(++s.downloadCount);
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
        probe("download-failed " + plainName(suggested) + " " + folder);
        webkit_download_cancel(download);
        return TRUE;
    }
    g_autofree gchar* path = g_build_filename(folder.c_str(), plainName(suggested).c_str(), nullptr);
    g_autofree gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
    webkit_download_set_destination(download, uri);
    return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(+[](WebKitDownload* d, gchar* suggested, gpointer) {
                         return automated() ? automatedDestination(d, suggested) : askDestination(d, suggested);
                     }), nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload* d, gpointer) {
                         const char* uri = webkit_download_get_destination(d);
                         g_autofree gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
                         if (path) probe(std::string("download ") + path);
                     }), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer) {
                         if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
                             probe(std::string("download-failed ") + error->message);
                     }), nullptr);
}

// ---- navigation ----------------------------------------------------------------

// Where the window may go: the app's own pages, and the blob: addresses of the files its
// pages make. Nothing else is loaded in the window.
bool staysInApp(std::string_view uri) {
    const std::string origin(config::kOrigin);
    const auto within = [&](std::string_view prefix) {
        return uri.substr(0, prefix.size()) == prefix &&
               (uri.size() == prefix.size() || uri[prefix.size()] == '/' || uri[prefix.size()] == '?' || uri[prefix.size()] == '#');
    };
    return within(origin) || within("blob:" + origin) || uri == "about:blank";
}

bool webAddress(std::string_view uri) { return uri.rfind("https://", 0) == 0 || uri.rfind("http://", 0) == 0; }

// A web address the user clicked leaves for their own browser once they agree.
void offerExternal(const std::string& uri) {
    const Mots& words = mots();
    GtkWidget* dialog = gtk_message_dialog_new(toplevel(), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s",
                                               words.openQuestion);
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", uri.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), words.cancel, GTK_RESPONSE_CANCEL, words.open, GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    const bool yes = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(dialog);
    if (!yes) return;
    GError* error = nullptr;
    if (!gtk_show_uri_on_window(toplevel(), uri.c_str(), GDK_CURRENT_TIME, &error)) {
        std::cerr << "quorix-desktop : " << uri << " : " << (error ? error->message : "?") << "\n";
        g_clear_error(&error);
    }
}

// The window stays on the app: a link to a web site, a form posting elsewhere or a script
// moving the page away is not followed in the window (said on the probe's output). A link
// the user clicked to an http(s) address is offered to their own browser.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string uri = target ? target : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && staysInApp(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    // One window: a page of the app asked for in a new one opens in this one.
    if (staysInApp(uri)) {
        webkit_web_view_load_request(shell().view, webkit_navigation_action_get_request(action));
        return TRUE;
    }
    probe("navigation-refused " + uri);
    const bool clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
                         webkit_navigation_action_is_user_gesture(action);
    if (clicked && webAddress(uri) && !automated()) offerExternal(uri);
    return TRUE;
}

// ---- automation ----------------------------------------------------------------

// A WebDriver session has started: it drives the window's own web view, under the
// product's name and version, so capabilities can ask for "Quorix".
void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, std::string(config::kProductName).c_str());
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(std::string(config::kVersion).c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, guint64(major), guint64(minor), guint64(micro));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // There is one window: every browsing context the session asks for is that view.
    g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer) -> WebKitWebView* {
                         return shell().view;
                     }), nullptr);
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
    // survive restarts under the user's data and cache directories. A test session
    // keeps its storage in memory and leaves nothing behind.
    const std::string id(config::kApplicationId);
    g_autofree gchar* data = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
    g_autofree gchar* cache = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
    WebKitWebsiteDataManager* manager =
        automated() ? webkit_website_data_manager_new_ephemeral()
                    : webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache, nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    const std::string scheme(config::kScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), onSchemeRequest, nullptr, nullptr);
    // Secure and CORS-enabled: module scripts, fetch, WebAssembly streaming and
    // workers treat the scheme like https.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), nullptr);
    if (automated()) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), nullptr);
    }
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
    if (reporting()) {
        WebKitUserScript* listener = webkit_user_script_new(kProbeListener, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, listener);
        webkit_user_script_unref(listener);
        WebKitUserScript* problems = webkit_user_script_new(kProblemListener, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, problems);
        webkit_user_script_unref(problems);
        g_signal_connect(content, "script-message-received::quorixProbe", G_CALLBACK(onProblem), nullptr);
        webkit_user_content_manager_register_script_message_handler(content, "quorixProbe");
    }
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, TRUE);
    // Audio capture for the tuner; each request still goes through "permission-request".
    webkit_settings_set_enable_media_stream(settings, TRUE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, reporting());
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                              "user-content-manager", content, "is-controlled-by-automation",
                                              gboolean(automated()), nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    shell().view = view;
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    // Every permission a page asks for is answered at once (a request left pending would hold
    // the page's promise for ever): the microphone for the tuner's page, nothing else.
    g_signal_connect(view, "permission-request", G_CALLBACK(+[](WebKitWebView* v, WebKitPermissionRequest* request, gpointer) -> gboolean {
                         PermissionKind kind = PermissionKind::Other;
                         if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
                             auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
                             kind = webkit_user_media_permission_is_for_video_device(media) ? PermissionKind::Camera
                                    : webkit_user_media_permission_is_for_audio_device(media) ? PermissionKind::Microphone
                                                                                              : PermissionKind::Other;
                         }
                         const char* uri = webkit_web_view_get_uri(v);
                         const bool granted = grantPermission(kind, uri ? uri : "", *shell().table, shell().settings);
                         probe(std::string("permission ") + (granted ? "granted" : "denied"));
                         if (granted) webkit_permission_request_allow(request);
                         else webkit_permission_request_deny(request);
                         return TRUE;
                     }), nullptr);
    // A web process that dies takes the page with it: the window says so, and reloads the
    // page once when it crashed (a page that keeps crashing is left blank rather than
    // reloaded for ever).
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(+[](WebKitWebView* v, WebKitWebProcessTerminationReason why, gpointer) {
                         static gint64 lastReload = 0;
                         const char* reason = why == WEBKIT_WEB_PROCESS_CRASHED                  ? "crashed"
                                              : why == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory"
                                                                                                 : "api";
                         probe(std::string("web-process-terminated ") + reason);
                         std::cerr << "quorix-desktop : le processus de la page s'est arrêté (" << reason << ").\n";
                         const gint64 now = g_get_monotonic_time();
                         if (why != WEBKIT_WEB_PROCESS_TERMINATED_BY_API && now - lastReload > 10 * G_USEC_PER_SEC) {
                             lastReload = now;
                             webkit_web_view_reload(v);
                         }
                     }), nullptr);
    // A page that closes its window (or a WebDriver session that ends) closes the app.
    g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView* v, gpointer) {
                         if (GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(v)); GTK_IS_WINDOW(top)) gtk_widget_destroy(top);
                     }), nullptr);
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

// `--assets IMAGE`, taken out of the arguments: the table read from a packed image
// instead of the linked-in one (previews and tests of other builds of the site).
// Returns false, having said why, when the image is not a readable table.
bool takeAssetsOption(std::vector<std::string>& args, const AssetTable*& table, const char* who) {
    static std::string image;  // the loaded image outlives every request
    static std::optional<AssetTable> loaded;
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (args[i] != "--assets") continue;
        std::ifstream in(args[i + 1], std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        image = bytes.str();
        loaded = AssetTable::fromImage(image);
        if (!in || !loaded || !loaded->find("/index.html")) {
            std::cerr << who << ": « " << args[i + 1] << " » n'est pas une table de ressources lisible.\n";
            return false;
        }
        table = &*loaded;
        args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i) + 2);
        return true;
    }
    return true;
}

int serve(std::vector<std::string> args, const AssetTable& embedded) {
    long port = 8123;
    // A packed image given with --assets is read again whenever it changes (a rebuilt
    // preview shows on the next request); the linked-in table never changes.
    TableSource tables;
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (args[i] != "--assets") continue;
        std::string error;
        tables = reloadingImage(args[i + 1], [path = args[i + 1]](const std::string& problem) {
            if (problem.empty()) std::cout << "Quorix : « " << path << " » relu." << std::endl;
            else std::cerr << "quorix-desktop --serve: " << problem << " La version précédente reste servie.\n";
        }, error);
        if (!tables) {
            std::cerr << "quorix-desktop --serve: " << error << "\n";
            return 2;
        }
        args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i) + 2);
        break;
    }
    if (!tables) {
        const std::shared_ptr<const AssetTable> fixed(&embedded, [](const AssetTable*) {});
        tables = [fixed] { return fixed; };
    }
    if (args.size() > 2) {
        char* end = nullptr;
        port = std::strtol(args[2].c_str(), &end, 10);
        if (args[2].empty() || !end || *end || port < 0 || port > 65535) {
            std::cerr << "quorix-desktop --serve: « " << args[2] << " » n'est pas un numéro de port (0 à 65535).\n";
            return 2;
        }
    }
    ServeOptions options;
    options.port = std::uint16_t(port);
    options.policy = serializePolicy(desktopPolicy());
    // The time a client has to send a request, shortened by the load tests.
    if (const char* ms = std::getenv("QUORIX_SERVE_REQUEST_TIMEOUT_MS"); ms && std::atoi(ms) > 0)
        options.requestTimeoutMs = std::atoi(ms);
    options.onListening = [](const std::string& origin) {
        std::cout << "Quorix sert le site sur " << origin << "/ (Ctrl+C pour arrêter)" << std::endl;
    };
    std::string error;
    const int status = serveLoopback(tables, options, error);
    if (status != 0) std::cerr << "quorix-desktop --serve: " << error << std::endl;
    return status;
}

// Whether the machine has a GPU render node (/dev/dri/renderD*), through which WebKit
// paints in hardware.
bool hasRenderNode() {
    GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
    if (!dir) return false;
    bool found = false;
    while (const char* name = g_dir_read_name(dir))
        if (g_str_has_prefix(name, "renderD")) found = true;
    g_dir_close(dir);
    return found;
}

// Where an automated session writes its downloads: QUORIX_DOWNLOAD_DIR, or a fresh
// private folder under the temporary directory.
std::string automationDownloads() {
    if (const char* dir = std::getenv("QUORIX_DOWNLOAD_DIR"); dir && *dir) return dir;
    g_autofree gchar* made = g_dir_make_tmp("quorix-telechargements-XXXXXX", nullptr);
    return made ? made : g_get_tmp_dir();
}

}  // namespace

int main(int argc, char** argv) {
    probeTiming("start");
    // 1. Static configuration and the asset table.
    const AssetTable& embedded = embeddedAssets();
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() > 1 && args[1] == "--serve") return serve(args, embedded);

    Shell& s = shell();
    s.table = &embedded;
    if (args.size() > 1 && args[1] == "--automation") {
        s.mode = Mode::Automation;
        args.erase(args.begin() + 1);
        if (!takeAssetsOption(args, s.table, "quorix-desktop --automation")) return 2;
        s.downloads = automationDownloads();
    }
    if (!s.table->find("/index.html")) return launchFailure("la table des ressources intégrée est absente ou illisible");
    s.settings = {std::string(config::kOrigin), serializePolicy(desktopPolicy())};

    // 2. The single-instance guard, claimed before any window exists. A later launch
    //    hands over its arguments and leaves without opening anything. A test session
    //    is a process of its own, whatever else runs.
    if (!automated()) {
        std::string detail;
        switch (claimSingleInstance(config::kApplicationId, args,
                                    [](std::vector<std::string> handed, std::string cwd) {
                                        forwardLaunchFiles(resolveHandedOver(handed, cwd), emitToPage);
                                    },
                                    detail)) {
            case GuardOutcome::HandedOver: return 0;
            case GuardOutcome::NoBus:
                std::cerr << "quorix-desktop: pas de bus de session (" << detail << ") ; lancement sans instance unique.\n";
                break;
            case GuardOutcome::Primary: break;
        }
    }

    // 3. The window, which starts loading the home page; then the start-up hook; then
    //    the event loop until the window closes.
    probeTiming("guard");
    // WebKitGTK 2.50 dies on the first navigation to a page of the app scheme when it
    // paints without its DMA-BUF renderer or without compositing, so the variables that
    // turn those off are not passed on, even when the user's environment sets them (the
    // window would open on the home page and close at the first click). Without a GPU the
    // renderer composites in software, which costs CPU but keeps the window alive.
    for (const char* variable : {"WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE"}) {
        const char* value = g_getenv(variable);
        if (!value || std::string_view(value) == "0") continue;
        std::cerr << "quorix-desktop : " << variable << " est ignorée (la fenêtre se fermerait à la première navigation).\n";
        g_unsetenv(variable);
    }
    // Without a GPU render node, WebKit paints with Skia through Mesa's software
    // rasteriser, which crashes the page's process now and then (seen about once in a few
    // hundred page loads, inside swrast_dri). Skia's own CPU painting does the same work
    // without it. A user's own setting of the variable is left alone.
    if (!hasRenderNode()) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
    g_set_prgname(std::string(config::kApplicationId).c_str());  // the window's class, for desktop entries
    g_set_application_name(std::string(config::kProductName).c_str());
    if (!gtk_init_check(&argc, &argv)) return launchFailure("impossible d'ouvrir l'affichage (aucun serveur graphique)");
    probeTiming("display");
    WebKitWebContext* context = makeContext();
    probeTiming("context");
    makeWindow(context);
    probeTiming("window");
    if (!automated()) forwardLaunchFiles(args, emitToPage);
    gtk_main();
    g_object_unref(context);
    return 0;
}
