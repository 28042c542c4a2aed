// The GTK 3 front end of the dialogs: widgets placed at the resource's
// dialog units, kept equal to the model after every change, the player's
// actions handed to the model. The only file that includes GTK.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/dialog/DialogFrontEnd.h"
#include "platform/os/Utf.h"

namespace {

DialogShownHook g_shownHook = nullptr;

struct Widget {
  const CDialogControl* control;
  GtkWidget* widget;
};

// Lives on the stack of Run, and its address is handed to the signal handlers and the idle call,
// so none of them may run after Run returns.
struct Session {
  CDialogModel* model = nullptr;
  GtkWidget* window = nullptr;
  std::vector<Widget> widgets;
  // Differs from the revision of a newly made model, so the first Sync fills the widgets.
  unsigned shownRevision = ~0u;
  bool syncing = false;  // widgets being set from the model: their signals are not the player's
  bool gone = false;
  bool hookDue = true;
};

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.c_str()); }

// Compares revisions and, on a difference, sets all widgets from the model again. After the dialog
// has ended or its window is gone nothing is touched, as the widget pointers may no longer be
// valid.
void Sync(Session& s) {
  if (s.gone || s.model->Ended() || s.model->Revision() == s.shownRevision) return;
  // The setters below emit "toggled" and "changed" as if the player had acted; without this flag,
  // refilling a list would come back as a call to Choose.
  s.syncing = true;
  for (const Widget& w : s.widgets) {
    const CDialogControl& c = *w.control;
    gtk_widget_set_sensitive(w.widget, c.Enabled());
    switch (c.Kind()) {
      case DialogControlKind::GroupBox: gtk_frame_set_label(GTK_FRAME(w.widget), Utf8(c.Text()).c_str()); break;
      case DialogControlKind::CheckBox:
        // An indeterminate check is shown as not ticked. The case goes on to the label because a
        // GTK check button is also a button.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w.widget), c.Check() == BST_CHECKED);
        [[fallthrough]];
      case DialogControlKind::PushButton:
      case DialogControlKind::DefaultPushButton:
        gtk_button_set_label(GTK_BUTTON(w.widget), Utf8(c.Text()).c_str());
        break;
      case DialogControlKind::DropDownList: {
        GtkComboBoxText* list = GTK_COMBO_BOX_TEXT(w.widget);
        gtk_combo_box_text_remove_all(list);
        for (const DialogListEntry& e : c.Entries()) gtk_combo_box_text_append_text(list, Utf8(e.text).c_str());
        // The list was emptied and refilled, so the selection must be set after the entries; -1
        // shows none.
        gtk_combo_box_set_active(GTK_COMBO_BOX(list), c.Selection());
        break;
      }
    }
  }
  s.shownRevision = s.model->Revision();
  s.syncing = false;
}

const Widget* WidgetOf(Session& s, GtkWidget* widget) {
  for (const Widget& w : s.widgets)
    if (w.widget == widget) return &w;
  return nullptr;
}

// Serves push buttons and check boxes. GTK has already flipped a check box when "toggled" arrives;
// the model flips its own state in Click, and Sync then brings both together, along with whatever
// the procedure changed.
void OnClicked(GtkWidget* widget, gpointer data) {
  Session& s = *static_cast<Session*>(data);
  if (s.syncing) return;
  if (const Widget* w = WidgetOf(s, widget)) s.model->Click(w->control->Id());
  Sync(s);
}

void OnChanged(GtkComboBox* list, gpointer data) {
  Session& s = *static_cast<Session*>(data);
  if (s.syncing) return;
  // GTK answers -1 when no entry is active, which Choose rejects.
  if (const Widget* w = WidgetOf(s, GTK_WIDGET(list))) s.model->Choose(w->control->Id(), gtk_combo_box_get_active(list));
  Sync(s);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  Session& s = *static_cast<Session*>(data);
  s.model->Cancel();
  Sync(s);
  return TRUE;  // the model decides when the window goes
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  Session& s = *static_cast<Session*>(data);
  // Other keys go on to GTK, where Return can press the default button that Run sets.
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  s.model->Cancel();
  Sync(s);
  return TRUE;
}

// Also runs when Run itself destroys the window; from then on the widget pointers must not be
// used.
void OnDestroy(GtkWidget*, gpointer data) { static_cast<Session*>(data)->gone = true; }

// Runs once from the main loop, after the map event has been handled, so the hook may click or end
// the dialog. The dialog may have ended in the meantime, hence the checks.
gboolean CallShownHook(gpointer data) {
  Session& s = *static_cast<Session*>(data);
  if (g_shownHook && !s.gone && !s.model->Ended()) {
    g_shownHook(s.model->Dialog());
    Sync(s);
  }
  return G_SOURCE_REMOVE;
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer data) {
  Session& s = *static_cast<Session*>(data);
  // A window can be mapped more than once, for example after being minimized; the flag keeps the
  // hook to a single call.
  if (s.hookDue) {
    s.hookDue = false;
    g_idle_add(CallShownHook, &s);
  }
  return FALSE;
}

// Labels and entries start empty and are filled by Sync. The handlers are connected before that,
// so they depend on the syncing flag.
GtkWidget* MakeWidget(Session& s, const CDialogControl& c) {
  GtkWidget* widget = nullptr;
  switch (c.Kind()) {
    case DialogControlKind::GroupBox: widget = gtk_frame_new(""); break;
    case DialogControlKind::CheckBox:
      widget = gtk_check_button_new_with_label("");
      g_signal_connect(widget, "toggled", G_CALLBACK(OnClicked), &s);
      break;
    case DialogControlKind::PushButton:
    case DialogControlKind::DefaultPushButton:
      widget = gtk_button_new_with_label("");
      g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), &s);
      break;
    case DialogControlKind::DropDownList:
      widget = gtk_combo_box_text_new();
      g_signal_connect(widget, "changed", G_CALLBACK(OnChanged), &s);
      break;
  }
  const DialogControlTemplate& t = c.Layout();
  // A list's height in the resource includes its open part; closed it takes its natural height.
  const bool list = c.Kind() == DialogControlKind::DropDownList;
  // For a list 90 units wide and 290 high this asks for 135 pixels of width and leaves the height
  // to GTK, where the resource's height would give 471.
  gtk_widget_set_size_request(widget, DialogUnitsToPixelsX(t.cx), list ? -1 : DialogUnitsToPixelsY(t.cy));
  return widget;
}

void ApplyFont(GtkWidget* window, const DialogTemplate& layout) {
  // The resource's small sans-serif font, and controls as tight as the layout's.
  const std::string css = "* { font-family: sans-serif; font-size: " + std::to_string(layout.pointSize) +
                          "pt; }\n"
                          "button, combobox button { min-height: 0; padding: 1px 4px; }\n"
                          "checkbutton { padding: 0; }\n";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  // Added to the screen, not to this window, so the rules also reach other GTK windows of the
  // process.
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen holds its own reference; this drops the one from gtk_css_provider_new.
  g_object_unref(provider);
}

class CGtkFrontEnd final : public CDialogFrontEnd {
 public:
  bool Open() override {
    // Initialization is tried once and its outcome kept, so a failed attempt is not repeated.
    // gtk_init_check reports a missing display, where gtk_init would end the process.
    static const bool ready = [] {
      // GTK would take the process's locale from the environment, and with it
      // the decimal comma of number parsing.
      gtk_disable_setlocale();
      return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return ready;
  }

  // Expects a model that has been created and initialized. It pumps GTK events itself until the
  // model ends or the window is destroyed, so the caller is blocked meanwhile.
  bool Run(CDialogModel& model) override {
    Session s;
    s.model = &model;
    const DialogTemplate& layout = model.Layout();
    s.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(s.window), Utf16ToUtf8(layout.title).c_str());
    gtk_window_set_resizable(GTK_WINDOW(s.window), FALSE);
    gtk_window_set_modal(GTK_WINDOW(s.window), TRUE);
    gtk_window_set_position(GTK_WINDOW(s.window), GTK_WIN_POS_CENTER);
    ApplyFont(s.window, layout);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, DialogUnitsToPixelsX(layout.cx), DialogUnitsToPixelsY(layout.cy));
    gtk_container_add(GTK_CONTAINER(s.window), fixed);
    // Group boxes first, so the controls inside them are drawn on top.
    for (bool groups : {true, false})
      for (const auto& c : model.Controls()) {
        if ((c->Kind() == DialogControlKind::GroupBox) != groups) continue;
        GtkWidget* widget = MakeWidget(s, *c);
        gtk_fixed_put(GTK_FIXED(fixed), widget, DialogUnitsToPixelsX(c->Layout().x), DialogUnitsToPixelsY(c->Layout().y));
        s.widgets.push_back({c.get(), widget});
        if (c->Kind() == DialogControlKind::DefaultPushButton) {
          gtk_widget_set_can_default(widget, TRUE);
          gtk_window_set_default(GTK_WINDOW(s.window), widget);
        }
      }
    g_signal_connect(s.window, "delete-event", G_CALLBACK(OnDelete), &s);
    g_signal_connect(s.window, "key-press-event", G_CALLBACK(OnKey), &s);
    g_signal_connect(s.window, "map-event", G_CALLBACK(OnMapped), &s);
    g_signal_connect(s.window, "destroy", G_CALLBACK(OnDestroy), &s);

    // Before the window is shown, so it first appears with its texts, entries and checks in place.
    Sync(s);
    gtk_widget_show_all(s.window);
    while (!model.Ended() && !s.gone) gtk_main_iteration();
    // Destroying the window sets gone through OnDestroy. The loop after it drains pending events,
    // so an idle call still queued by OnMapped runs while s exists and sees that flag.
    if (!s.gone) gtk_widget_destroy(s.window);
    while (gtk_events_pending()) gtk_main_iteration();
    // False when the window went away without an end result; DialogBoxParamW then answers -1.
    return model.Ended();
  }
};

}  // namespace

CDialogFrontEnd& GtkDialogFrontEnd() {
  static CGtkFrontEnd frontEnd;
  return frontEnd;
}

void SetDialogShownHook(DialogShownHook hook) { g_shownHook = hook; }
