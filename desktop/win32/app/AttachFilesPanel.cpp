/*
 * Lays the attach panel's controls out in twips from an origin in the parent window and keeps them
 * in step with AttachFilesPanelModel. Every change the model reports runs showView, which sets
 * captions, visibility, the Remove button's state and focus, and makes the list the first time the
 * view asks for it. Button clicks, the Delete key and the person's choice of row go back to the
 * model as calls. create must run first: it stores the parent, origin, first id and label font
 * that makeList later needs.
 */
#include "desktop/win32/app/AttachFilesPanel.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"
#include "desktop/win32/app/Controls.h"

#include <commctrl.h>

#include <string>

namespace tessaline::win32 {

namespace {

// Inside the panel, in twips.
constexpr int kPanelWidth = 10695;
constexpr TwipsRect kAttachPlace{105, 50, 1900, 360};
constexpr TwipsRect kRemovePlace{2155, 50, 1900, 360};
// Width 10695 - 4255 - 105 = 6335, so the total ends 105 twips from the panel's right edge, the
// same margin as the Attach button on the left.
constexpr TwipsRect kTotalPlace{4255, 95, kPanelWidth - 4255 - 105, 330};
// Room for the most files a message carries, so that none needs scrolling.
constexpr TwipsRect kListPlace{105, 500, kPanelWidth - 2 * 105, 1000};
constexpr int kSizeColumnWidth = 1500;
constexpr int kBottomMargin = 100;

// Moves a panel-relative place by the panel's origin: kAttachPlace at left 200, top 3000 gives
// {305, 3050, 1900, 360}.
TwipsRect Within(TwipsRect place, int left, int top) {
    return {left + place.left, top + place.top, place.width, place.height};
}

// Added to firstId to give each control its id. The total is made with id 0, so it falls outside
// the range that command claims.
enum Offset { kAttach, kRemove, kList };
enum Column { kNameColumn, kSizeColumn };

// Only the format is set: the headers are hidden, and FitColumns gives the widths.
void AddColumn(HWND list, int column, int format) {
    LVCOLUMNW entry{};
    entry.mask = LVCF_FMT;
    entry.fmt = format;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&entry));
}

// The size at the list's right edge and the name in all the rest, at the
// list's width now: it changes with the density of the window's screen.
void FitColumns(HWND list, int clientWidth) {
    // When the list is narrower than the size column, the name column gets width 0 rather than a
    // negative width.
    const int sizeWidth = TwipsToPixels(list, kSizeColumnWidth);
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, kNameColumn, clientWidth > sizeWidth ? clientWidth - sizeWidth : 0);
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, kSizeColumn, sizeWidth);
}

// The copy gives LVITEMW the writable text pointer it takes. The name column inserts the row, so
// it must be set before the size column of the same row.
void SetCell(HWND list, int row, int column, const std::u16string &text) {
    std::u16string copy = text;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = WideBuffer(copy);
    ::SendMessageW(list, column == kNameColumn ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void AttachFilesPanel::create(HWND parent, int left, int top, int firstId, const Font &label) {
    m_parent = parent;
    m_left = left;
    m_top = top;
    m_firstId = firstId;
    m_label = &label;
    m_attach = MakeControl(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, Within(kAttachPlace, left, top),
                           firstId + kAttach);
    m_remove = MakeControl(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, Within(kRemovePlace, left, top),
                           firstId + kRemove);
    m_total = MakeControl(parent, L"STATIC", SS_LEFT | SS_NOPREFIX, Within(kTotalPlace, left, top), 0);
    SetFont(m_total, label);
    // The callback holds this, so each later model change runs showView on this panel.
    m_model.setViewChanged([this] { showView(); });
    showView();
}

// The list is made with the first file, not at start-up: its class and the
// control delay the window's first showing, for a list most messages never
// need.
void AttachFilesPanel::makeList() {
    // Registers the list-view class only now, just before the first list is made.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&classes);
    m_list = MakeControl(m_parent, WC_LISTVIEWW,
                         WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                         Within(kListPlace, m_left, m_top), m_firstId + kList, WS_EX_CLIENTEDGE);
    // In the Tab order where it would have been made with the panel.
    ::SetWindowPos(m_list, m_total, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    AddColumn(m_list, kNameColumn, LVCFMT_LEFT);
    AddColumn(m_list, kSizeColumn, LVCFMT_RIGHT);
    RECT client{};
    ::GetClientRect(m_list, &client);
    FitColumns(m_list, client.right);
    SetFont(m_list, *m_label);
    // WM_SIZE refits the columns but returns false, so the list still handles it. Delete is
    // swallowed once the model has heard of it.
    HookControl(m_list, [this](HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SIZE)
            FitColumns(list, LOWORD(lParam));
        if (message != WM_KEYDOWN || wParam != VK_DELETE)
            return false;
        m_model.deleteKeyPressed();
        return true;
    });
}

void AttachFilesPanel::setButtonFont(const Font &font) {
    for (HWND button : {m_attach, m_remove})
        SetFont(button, font);
}

bool AttachFilesPanel::command(int id, int code) {
    // Every id from firstId to firstId + 2 is the panel's. Claiming a code it ignores keeps the
    // parent from handling it.
    if (id < m_firstId || id > m_firstId + kList)
        return false;
    if (code == BN_CLICKED && id == m_firstId + kAttach)
        m_model.cmdAttachFileClicked();
    else if (code == BN_CLICKED && id == m_firstId + kRemove)
        m_model.cmdRemoveFileClicked();
    return true;
}

// The chosen row is the model's: the list reports each choice the person
// makes, and shows the model's after every refill.
bool AttachFilesPanel::notify(const NMHDR &header) {
    if (m_list == nullptr || header.hwndFrom != m_list)
        return false;
    // While fillList sets rows and states, the list's own notices are not passed on as the
    // person's choice.
    if (header.code != LVN_ITEMCHANGED || m_filling)
        return true;
    const auto &change = reinterpret_cast<const NMLISTVIEW &>(header);
    // Only a change of the selected bit counts, so a change of focus alone is ignored.
    if ((change.uChanged & LVIF_STATE) == 0 || ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) == 0)
        return true;
    if ((change.uNewState & LVIS_SELECTED) != 0)
        m_model.rowChosen(change.iItem);
    else if (::SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) < 0)
        m_model.rowChosen(-1);
    return true;
}

int AttachFilesPanel::heightTwips() const {
    // With the list: 500 + 1000 + 100 = 1600 twips. Without it: 50 + 360 + 100 = 510.
    const TwipsRect &lowest = m_model.view().listVisible ? kListPlace : kAttachPlace;
    return lowest.top + lowest.height + kBottomMargin;
}

// The rows are put in again only when they changed; the choice is always
// the model's.
void AttachFilesPanel::fillList() {
    const AttachFilesPanelView &view = m_model.view();
    m_filling = true;
    if (view.rows != m_shownRows) {
        m_shownRows = view.rows;
        ::SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
        for (std::size_t k = 0; k < view.rows.size(); ++k) {
            const int row = static_cast<int>(k);
            SetCell(m_list, row, kNameColumn, view.rows[k].name);
            SetCell(m_list, row, kSizeColumn, view.rows[k].sizeText);
        }
    }
    // The first selected row, or -1 for none. For example, with 2 shown and 0 chosen, row 2 is
    // cleared (state 0 under the mask) and row 0 is selected, focused and scrolled into view.
    const std::ptrdiff_t shown = ::SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (shown != view.selected) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        if (shown >= 0)
            ::SendMessageW(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(shown), reinterpret_cast<LPARAM>(&state));
        if (view.selected >= 0) {
            state.state = state.stateMask;
            ::SendMessageW(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(view.selected),
                           reinterpret_cast<LPARAM>(&state));
            ::SendMessageW(m_list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(view.selected), FALSE);
        }
    }
    m_filling = false;
}

void AttachFilesPanel::showView() {
    const AttachFilesPanelView &view = m_model.view();
    // The list is made only when it would be shown. Once made it is kept, and later only hidden.
    if (m_list == nullptr && view.visible && view.listVisible)
        makeList();
    SetText(m_attach, view.attachCaption);
    SetText(m_remove, view.removeCaption);
    SetText(m_total, view.totalText);
    if (m_list != nullptr) {
        SetText(m_list, view.listName);  // what a screen reader calls the list
        fillList();
        Show(m_list, view.visible && view.listVisible);
    }
    ::EnableWindow(m_remove, view.removeEnabled ? TRUE : FALSE);
    for (HWND control : {m_attach, m_remove, m_total})
        Show(control, view.visible);
    // The serial is taken even while the panel is hidden, so an old request never takes the focus
    // later.
    if (view.attachFocusSerial != m_attachFocusSerial) {
        m_attachFocusSerial = view.attachFocusSerial;
        if (view.visible)
            ::SetFocus(m_attach);
    }
}

}  // namespace tessaline::win32
