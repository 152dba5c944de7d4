// The quick key's controls on the main window over their model: the Key
// button, the field that shows the key, Hide/Show, Clear and the no-key
// label. The key is only ever in the model and, while shown, in the field.
#pragma once

#include "core/models/KeyDialogModel.h"
#include "core/models/QuickKeyPanelModel.h"
#include "desktop/win32/Dialogs.h"
#include "desktop/win32/Fonts.h"
#include "desktop/win32/app/DpiChange.h"
#include "desktop/win32/app/KeyDialog.h"

#include <windows.h>

#include <functional>

namespace tessaline::win32 {

class QuickKeyPanel {
public:
    // The control ids from firstId on are the panel's; focusMainWindow is
    // called when the main window is to choose the focus.
    // The model is the main window model's part.
    QuickKeyPanel(QuickKeyPanelModel &model, Dialogs &dialogs, std::function<void()> focusMainWindow);
    ~QuickKeyPanel();
    QuickKeyPanel(const QuickKeyPanel &) = delete;
    QuickKeyPanel &operator=(const QuickKeyPanel &) = delete;

    // The controls, in the Tab order, on parent at the panel's place.
    void create(HWND parent, int leftTwips, int topTwips, int widthTwips, int firstId);
    // A notification from one of the panel's controls; false when not ours.
    bool command(int id, int code);
    // Shows what the model holds now.
    void showView();
    void languageChanged();
    void setFonts(const Font &keyButton, const Font &buttons, const Font &label);
    // The field's font, which the panel makes itself, for a new density.
    ScaledFont fieldFont();
    // Read-only fields draw as static text; the key field stays white.
    bool isKeyField(HWND control) const { return control == m_field; }

    std::u16string_view strQuickKey() const { return m_model.strQuickKey(); }
    HWND keyButton() const { return m_keyButton; }
    HWND keyField() const { return m_field; }
    HWND hideShowButton() const { return m_hideShow; }
    HWND clearButton() const { return m_clear; }

private:
    void keyClicked();
    void clearClicked();

    Dialogs &m_dialogs;
    std::function<void()> m_focusMainWindow;
    KeyDialogModel m_keyDialogModel;
    KeyDialog m_keyDialog;
    QuickKeyPanelModel &m_model;
    HWND m_parent = nullptr;
    HWND m_keyButton = nullptr;
    HWND m_field = nullptr;
    HWND m_noKey = nullptr;
    HWND m_hideShow = nullptr;
    HWND m_clear = nullptr;
    Font m_fieldFont;
    int m_firstId = 0;
};

}  // namespace tessaline::win32
