#include "ContentScale.h"

#include <wx/control.h>

#include <gtk/gtk.h>

#include <cmath>
#include <string>

// GTK scales its pixels by the window scale itself; the fonts follow the screen resolution (Xft.dpi and
// GDK_DPI_SCALE), counted in those pixels, which is all that is left to scale the layout by.
double ContentScale(const wxWindow&)
{
    GdkScreen* screen = gdk_screen_get_default();
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1;
    if (!(resolution > 0))
        return 1;
    // Whole and half steps of a common setting are exact: 144 / 96 is 1.5.
    return std::round(resolution / 96 * 1000) / 1000;
}

// A raised resolution enlarges only the text of GTK's buttons, not their padding: each button is measured
// by a twin with its text at the size it has at 96 dots per inch (the buttons share one font). GTK restyles
// a widget that it has measured only at its next frame, so the twin is new; and made here, since the
// toolkit would round the twin's font to whole points.
std::vector<wxSize> DesignedSizes(const std::vector<wxWindow*>& buttons, double scale)
{
    std::vector<wxSize> sizes;
    if (buttons.empty())
        return sizes;
    char points[G_ASCII_DTOSTR_BUF_SIZE];
    g_ascii_dtostr(points, sizeof points, buttons.front()->GetFont().GetFractionalPointSize() / scale);
    const std::string rule = std::string("* { font-size: ") + points + "pt; }";
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style, rule.c_str(), -1, nullptr);
    for (wxWindow* button : buttons)
    {
        GtkWidget* twin = gtk_button_new_with_label(wxControl::RemoveMnemonics(button->GetLabel()).utf8_str());
        g_object_ref_sink(twin);
        // A hidden widget asks for no room.
        gtk_widget_show(twin);
        gtk_style_context_add_provider(gtk_widget_get_style_context(twin), GTK_STYLE_PROVIDER(style),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        GtkRequisition size;
        gtk_widget_get_preferred_size(twin, nullptr, &size);
        gtk_widget_destroy(twin);
        g_object_unref(twin);
        sizes.emplace_back(size.width, size.height);
    }
    g_object_unref(style);
    return sizes;
}
