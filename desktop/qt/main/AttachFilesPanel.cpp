#include "AttachFilesPanel.h"

#include "Caption.h"
#include "Dialogs.h"
#include "NoticeText.h"
#include "ProgramText.h"
#include "SizeText.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace tessaline {

namespace {

enum Column { kNameColumn, kSizeColumn, kColumnCount };

QString Entry(int n) { return GetText(n); }

}  // namespace

AttachFilesPanel::AttachFilesPanel(Dialogs &dialogs, QWidget *parent)
    : QFrame(parent), m_dialogs(dialogs), m_folder(QDir::homePath()) {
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
    m_lstAttachedFiles->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_lstAttachedFiles->header()->setSectionResizeMode(kSizeColumn, QHeaderView::ResizeToContents);
    m_lstAttachedFiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstAttachedFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    grid->addWidget(m_cmdAttachFile, 0, 0);
    grid->addWidget(m_cmdRemoveFile, 0, 1);
    grid->addWidget(m_lblAttachedTotal, 0, 2);
    grid->addWidget(m_lstAttachedFiles, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    connect(m_cmdAttachFile, &QPushButton::clicked, this, &AttachFilesPanel::cmdAttachFile_Click);
    connect(m_cmdRemoveFile, &QPushButton::clicked, this, &AttachFilesPanel::cmdRemoveFile_Click);
    SetLanguageDependentText();
    refresh();
}

void AttachFilesPanel::setEncryptMode(bool encrypt) { setVisible(encrypt); }

void AttachFilesPanel::SetLanguageDependentText() {
    m_cmdAttachFile->setText(GetText(entries::kAttachFileCaption));
    m_cmdRemoveFile->setText(GetText(entries::kRemoveFileCaption));
    m_lstAttachedFiles->setAccessibleName(GetPlainText(entries::kAttachedFilesName));
    refresh();
}

void AttachFilesPanel::cmdAttachFile_Click() {
    // A full list is said before anyone chooses a file in vain.
    if (const AttachOutcome room = m_outgoing.roomForMore(); !room.added()) {
        refuse(room);
        return;
    }
    const QString path = m_dialogs.openFileName(window(), PlainCaption(m_cmdAttachFile->text()), m_folder);
    if (path.isEmpty())
        return;
    m_folder = QFileInfo(path).absolutePath();
    const AttachOutcome outcome = m_outgoing.add(CoreView(path));
    if (!outcome.added()) {
        refuse(outcome);
        return;
    }
    refresh();
    m_lstAttachedFiles->setCurrentItem(m_lstAttachedFiles->topLevelItem(m_lstAttachedFiles->topLevelItemCount() - 1));
}

void AttachFilesPanel::cmdRemoveFile_Click() {
    const QModelIndex current = m_lstAttachedFiles->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    m_outgoing.remove(row);
    refresh();
    const int count = m_lstAttachedFiles->topLevelItemCount();
    if (count > 0)
        m_lstAttachedFiles->setCurrentItem(m_lstAttachedFiles->topLevelItem(std::min(row, count - 1)));
    else
        m_cmdAttachFile->setFocus();
}

void AttachFilesPanel::refuse(const AttachOutcome &outcome) {
    m_dialogs.messageBox(window(), AttachRefusalText(outcome, Entry), PlainCaption(m_cmdAttachFile->text()),
                         DialogIcon::Exclamation);
}

void AttachFilesPanel::refresh() {
    m_lstAttachedFiles->clear();
    for (const AttachedFile &file : m_outgoing.files()) {
        auto *item = new QTreeWidgetItem(m_lstAttachedFiles);
        item->setText(kNameColumn, ToQString(file.name));
        item->setText(kSizeColumn, FormatKilobytes(file.size));
        item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    const bool any = !m_outgoing.files().empty();
    // As high as the most files a message carries, so that none needs scrolling.
    const int rowHeight = m_lstAttachedFiles->sizeHintForRow(0) > 0 ? m_lstAttachedFiles->sizeHintForRow(0)
                                                                     : fontMetrics().height() + 4;
    m_lstAttachedFiles->setFixedHeight(rowHeight * kMaxAttachedFiles + 2 * m_lstAttachedFiles->frameWidth());
    m_lstAttachedFiles->setVisible(any);
    m_cmdRemoveFile->setEnabled(any);
    m_lblAttachedTotal->setText(AttachedTotalText(m_outgoing.totalSize(), Entry));
}

}  // namespace tessaline
