/*
 * Shows the attached-files part of the main window from its model's view and passes what the
 * person does back to the model. The two buttons, a change of current row and Delete in the list
 * each call the model. The model calls back through setViewChanged, and showView then redraws: the
 * rows are rebuilt only when they differ from those last shown, and the attach button takes the
 * focus only when the view's focus serial has moved on.
 */
#include "desktop/qt/main/AttachFilesPanel.h"

#include "desktop/qt/support/CoreStrings.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace tessaline {

namespace {

// kColumnCount comes after the last column, so it equals the number of columns, here 2.
enum Column { kNameColumn, kSizeColumn, kColumnCount };

}  // namespace

AttachFilesPanel::AttachFilesPanel(AttachFilesPanelModel &model, QWidget *parent) : QFrame(parent), m_model(model) {
    setObjectName(QStringLiteral("fraAttachFiles"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    m_cmdAttachFile = new QPushButton(this);
    m_cmdAttachFile->setObjectName(QStringLiteral("cmdAttachFile"));
    m_cmdRemoveFile = new QPushButton(this);
    m_cmdRemoveFile->setObjectName(QStringLiteral("cmdRemoveFile"));
    m_lblAttachedTotal = new QLabel(this);
    m_lblAttachedTotal->setObjectName(QStringLiteral("lblAttachedTotal"));

    m_lstAttachedFiles = new QTreeWidget(this);
    m_lstAttachedFiles->setObjectName(QStringLiteral("lstAttachedFiles"));
    m_lstAttachedFiles->setColumnCount(kColumnCount);
    m_lstAttachedFiles->setHeaderHidden(true);
    m_lstAttachedFiles->setRootIsDecorated(false);
    m_lstAttachedFiles->setUniformRowHeights(true);
    m_lstAttachedFiles->header()->setStretchLastSection(false);
    // The name column takes the spare width while the size column fits its text, so sizes stay
    // whole as names grow.
    m_lstAttachedFiles->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_lstAttachedFiles->header()->setSectionResizeMode(kSizeColumn, QHeaderView::ResizeToContents);
    m_lstAttachedFiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstAttachedFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    grid->addWidget(m_cmdAttachFile, 0, 0);
    grid->addWidget(m_cmdRemoveFile, 0, 1);
    grid->addWidget(m_lblAttachedTotal, 0, 2);
    grid->addWidget(m_lstAttachedFiles, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    connect(m_cmdAttachFile, &QPushButton::clicked, this, [this] { m_model.cmdAttachFileClicked(); });
    connect(m_cmdRemoveFile, &QPushButton::clicked, this, [this] { m_model.cmdRemoveFileClicked(); });
    connect(m_lstAttachedFiles, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // The model receives -1 when no item is current.
        m_model.rowChosen(current != nullptr ? m_lstAttachedFiles->indexOfTopLevelItem(current) : -1);
    });
    m_lstAttachedFiles->installEventFilter(this);
    // Registered before the first showView, so every later change in the model redraws the panel.
    m_model.setViewChanged([this] { showView(); });
    showView();
}

bool AttachFilesPanel::eventFilter(QObject *watched, QEvent *event) {
    // Delete is consumed here and never reaches the list; every other event goes on to the default
    // handling.
    if (watched == m_lstAttachedFiles && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        m_model.deleteKeyPressed();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void AttachFilesPanel::showView() {
    const AttachFilesPanelView &view = m_model.view();
    setVisible(view.visible);
    m_cmdAttachFile->setText(ToQString(view.attachCaption));
    m_cmdRemoveFile->setText(ToQString(view.removeCaption));
    m_lstAttachedFiles->setAccessibleName(ToQString(view.listName));
    {
        // What the list does while it is filled is not the person's choice.
        const QSignalBlocker block(m_lstAttachedFiles);
        // The list is left untouched when only other parts of the view changed, so its current row
        // and scroll position survive a redraw.
        if (view.rows != m_shownRows) {
            m_shownRows = view.rows;
            m_lstAttachedFiles->clear();
            for (const AttachedFileRow &row : view.rows) {
                auto *item = new QTreeWidgetItem(m_lstAttachedFiles);
                item->setText(kNameColumn, ToQString(row.name));
                item->setText(kSizeColumn, ToQString(row.sizeText));
                item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        // An index outside the list, such as -1, gives nullptr here, which empties the current
        // item.
        QTreeWidgetItem *chosen = m_lstAttachedFiles->topLevelItem(static_cast<int>(view.selected));
        if (m_lstAttachedFiles->currentItem() != chosen) m_lstAttachedFiles->setCurrentItem(chosen);
        // Setting the current item to nullptr does not remove a highlighted row, so the selection
        // is cleared too.
        if (chosen == nullptr) m_lstAttachedFiles->clearSelection();
    }
    // As high as the most files a message carries, so that none needs scrolling.
    const int rowHeight = m_lstAttachedFiles->sizeHintForRow(0) > 0 ? m_lstAttachedFiles->sizeHintForRow(0)
                                                                     : fontMetrics().height() + 4;
    // With no rows yet, sizeHintForRow(0) is not positive and the font height plus 4 is used
    // instead: a 16-pixel font gives 20 pixels per row, plus the frame at the top and the bottom.
    m_lstAttachedFiles->setFixedHeight(rowHeight * kMaxAttachedFiles + 2 * m_lstAttachedFiles->frameWidth());
    m_lstAttachedFiles->setVisible(view.listVisible);
    m_cmdRemoveFile->setEnabled(view.removeEnabled);
    m_lblAttachedTotal->setText(ToQString(view.totalText));
    // The serial makes the button take the focus once for each request rather than on every
    // redraw.
    if (view.attachFocusSerial != m_attachFocusSerial) {
        m_attachFocusSerial = view.attachFocusSerial;
        m_cmdAttachFile->setFocus();
    }
}

}  // namespace tessaline
