#pragma once
// What screen readers learn of the program's labels beyond what Windows
// tells them of a plain static text: the download link is a link, and the
// drawn name is a live region whose changes are read out. Set as Active
// Accessibility annotations (IAccPropServices, oleacc.dll) on the labels'
// windows, which UI Automation reads too. Where the service cannot be had,
// each does nothing, and the label is read as a static text.

#include <windows.h>

namespace platform::win32 {

// Read as a link, whose action opens it.
void annotateLink(HWND label);
// A polite live region (UI Automation's LiveSetting): a change it is told
// of is read after what is being read.
void annotateLiveRegion(HWND label);
// Before the window goes, its annotations go.
void clearAnnotations(HWND label);
// Tells screen readers that the live region's text changed
// (EVENT_OBJECT_LIVEREGIONCHANGED, of Windows 8 and later; earlier ones
// take no notice of it).
void announceLiveRegion(HWND label);

}  // namespace platform::win32
