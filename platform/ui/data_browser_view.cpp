/*
 * Shows a hierarchical list in a QTreeView whose rows, cells and selection come from the callbacks
 * of a BrowserViewSource. The free functions at the end find the widget behind a View and drive
 * it; the widget's model asks the source and caches only the structure of the rows. User actions
 * travel back through the same source, and programmatic_ keeps changes made by code from being
 * reported as the user's. A reload drops the cached structure at once but restores open rows in a
 * later turn of the event loop.
 */
#include "platform/ui/data_browser_view.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/paint/picture_qt.h"
#include "platform/ui/control_widgets.h"
#include "platform/ui/native_widgets.h"

namespace platform::ui {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

Qt::Alignment AlignmentOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::kCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::kRight: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Each level is asked of the source once per reload, when the view first needs it.
class BrowserModel : public QAbstractItemModel {
public:
  BrowserViewSource source;
  std::vector<BrowserViewColumn> columns;

  // False when nothing was asked since the last reload: the view knows no row that could
  // be out of date, and many changes in a row cost one reset.
  bool Reload(bool force) {
    if (levels_.empty() && !stale_ && !force)
      return false;
    // The caches are cleared inside the reset because indexes carry only an item id: parent()
    // needs places_ to resolve one, so old indexes lose their meaning here.
    beginResetModel();
    levels_.clear();
    places_.clear();
    endResetModel();
    stale_ = false;
    return true;
  }

  // Answers from the cache, or asks the source and records each child's row in places_, which
  // Find() and parent() depend on. An item must sit in one container only, since a second place
  // overwrites the first. The reference stays valid while other levels are added, because
  // unordered_map does not move its elements, and ends with the next reset.
  const std::vector<uint32_t>& Level(uint32_t container) const {
    auto found = levels_.find(container);
    if (found != levels_.end())
      return found->second;
    std::vector<uint32_t> items;
    if (source.children)
      items = source.children(container);
    for (size_t row = 0; row < items.size(); ++row)
      places_[items[row]] = {container, int(row)};
    return levels_.emplace(container, std::move(items)).first->second;
  }

  // The item id is the index's internal id; 0 stands for the root and for no item, so no row may
  // use it.
  uint32_t ItemOf(const QModelIndex& index) const { return index.isValid() ? uint32_t(index.internalId()) : 0; }
  uint32_t PropertyOf(const QModelIndex& index) const {
    return index.isValid() && size_t(index.column()) < columns.size() ? columns[size_t(index.column())].property : 0;
  }
  int ColumnOf(uint32_t property) const {
    for (size_t n = 0; n < columns.size(); ++n)
      if (columns[n].property == property)
        return int(n);
    return -1;
  }
  bool IsOpen(uint32_t item) const { return source.isOpen && source.isOpen(item); }
  bool IsContainer(uint32_t item) const { return source.isContainer && source.isContainer(item); }

  // The item's index, looked for through the shown levels.
  QModelIndex Find(uint32_t item, int column) const {
    // Loads levels from the root down, through open containers only, until the item turns up. With
    // open container 3 at the top and item 7 its third child, Level(0) queues 3, Level(3) records
    // 7 at {3, 2}, and the index gets row 2. An item under a closed container is found only if its
    // level was loaded before.
    std::vector<uint32_t> pending{0};
    while (places_.find(item) == places_.end() && !pending.empty()) {
      uint32_t container = pending.back();
      pending.pop_back();
      for (uint32_t child : Level(container))
        if (IsOpen(child))
          pending.push_back(child);
    }
    auto place = places_.find(item);
    if (place == places_.end() || item == 0)
      return {};
    return createIndex(place->second.row, column, quintptr(item));
  }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (column < 0 || column >= int(columns.size()) || (parent.isValid() && parent.column() != 0))
      return {};
    const std::vector<uint32_t>& level = Level(ItemOf(parent));
    if (row < 0 || row >= int(level.size()))
      return {};
    return createIndex(row, column, quintptr(level[size_t(row)]));
  }

  QModelIndex parent(const QModelIndex& child) const override {
    // Works from places_ alone and never asks the source. Container 0 means a top row, whose
    // parent is the invalid index; otherwise the container's own row is looked up, in column 0.
    auto place = places_.find(ItemOf(child));
    if (place == places_.end() || place->second.container == 0)
      return {};
    auto up = places_.find(place->second.container);
    return up == places_.end() ? QModelIndex() : createIndex(up->second.row, 0, quintptr(place->second.container));
  }

  int rowCount(const QModelIndex& parent) const override {
    if (parent.isValid() && parent.column() != 0)
      return 0;
    return int(Level(ItemOf(parent)).size());
  }
  int columnCount(const QModelIndex&) const override { return int(columns.size()); }
  bool hasChildren(const QModelIndex& parent) const override {
    if (!parent.isValid())
      return rowCount(parent) > 0;
    // A container can show its arrow without its children being asked for, since the first test
    // settles it; for other items the level is loaded.
    return parent.column() == 0 && (IsContainer(ItemOf(parent)) || rowCount(parent) > 0);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid())
      return Qt::NoItemFlags;
    // No row is selectable in Qt's sense, because the selection belongs to the source. A check box
    // column is not text-editable even when both flags are set.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    const BrowserViewColumn& column = columns[size_t(index.column())];
    if (column.checkBox)
      flags |= Qt::ItemIsUserCheckable;
    else if (column.editable)
      flags |= Qt::ItemIsEditable;
    if (!IsContainer(ItemOf(index)))
      flags |= Qt::ItemNeverHasChildren;
    return flags;
  }

  // Nothing is cached per cell: a repaint asks the source again for text, icon and check state, so
  // a changed cell needs only a viewport update.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || size_t(index.column()) >= columns.size())
      return {};
    uint32_t item = ItemOf(index);
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: {
        if (!source.cell)
          return {};
        return FromUtf8(source.cell(item, PropertyOf(index)).text);
      }
      case Qt::DecorationRole: {
        if (!source.cell)
          return {};
        const QImage* image = paint::PictureImage(source.cell(item, PropertyOf(index)).icon);
        return image != nullptr ? QVariant(*image) : QVariant();
      }
      case Qt::CheckStateRole: {
        if (!source.cell || !columns[size_t(index.column())].checkBox)
          return {};
        BrowserViewCell cell = source.cell(item, PropertyOf(index));
        return cell.checked ? Qt::Checked : Qt::Unchecked;
      }
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(columns[size_t(index.column())].alignment));
      case Qt::BackgroundRole:
        // The source's selection, filled as the list's own paint did.
        if (source.isSelected && source.isSelected(item))
          return QColor(179, 209, 255);
        return {};
      case Qt::ForegroundRole:
        return QColor(Qt::black);
      case Qt::SizeHintRole:
        return QSize(-1, kBrowserViewRowHeight);
      default:
        return {};
    }
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // Only check marks come through here; edited text goes by way of BrowserDelegate. The new
    // state is passed on, not stored, and is read back from the source at the next paint.
    if (role != Qt::CheckStateRole || !index.isValid() || !source.checkClicked)
      return false;
    source.checkClicked(ItemOf(index), PropertyOf(index), value.toInt() == Qt::Checked);
    return true;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= columns.size())
      return {};
    if (role == Qt::DisplayRole)
      return FromUtf8(columns[size_t(section)].title);
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(AlignmentOf(columns[size_t(section)].alignment));
    return {};
  }

private:
  struct Place {
    uint32_t container;
    int row;
  };
  // Set until the first reload, when the view may have asked before the source was there.
  bool stale_ = true;
  mutable std::unordered_map<uint32_t, std::vector<uint32_t>> levels_;
  mutable std::unordered_map<uint32_t, Place> places_;
};

// The header strip has the fixed height the source hit-tests with.
class BrowserHeader : public QHeaderView {
public:
  explicit BrowserHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
  QSize sizeHint() const override {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(kBrowserViewHeaderHeight);
    return size;
  }
};

// Keeps what the editor held when the view commits it; the source hears of it at the close.
class BrowserDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Remembers the editor so the widget can recognise its own edit, and drops text left from an
  // earlier edit so that it is not reported for this one.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setFrame(false);
    this->editor = editor;
    committed.reset();
    return editor;
  }
  // No focus frame: the selection is the one mark of a row.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
  }
  // Qt commits before it closes an editor, so the text waits here for the widget's closeEditor()
  // and the model is not written. Escape closes without a commit and leaves committed empty.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      committed = line->text().toStdString();
  }
  mutable QPointer<QWidget> editor;
  mutable std::optional<std::string> committed;
};

// The tree itself, with Qt's own selection, edit triggers and double-click expansion turned off in
// favour of the source and the calls below. Changes made by code run with programmatic_ raised; it
// is a counter because these sections nest, as when Reload() leads to reset().
class DataBrowserWidget : public QTreeView {
public:
  DataBrowserWidget(View* view, QWidget* parent) : QTreeView(parent), view_(view), delegate_(this) {
    setHeader(new BrowserHeader(this));
    setModel(&model_);
    setItemDelegate(&delegate_);
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setAutoScroll(false);
    setDragEnabled(false);
    setAllColumnsShowFocus(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    header()->setMinimumSectionSize(0);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
      uint32_t property = section >= 0 && size_t(section) < model_.columns.size() ? model_.columns[size_t(section)].property : 0;
      if (property != 0 && model_.source.headerClicked)
        model_.source.headerClicked(property);
    });
    // The user's width is kept in the column too, or the next ApplyColumns() would set the old one
    // back.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
      if (programmatic_ > 0 || section < 0 || size_t(section) >= model_.columns.size())
        return;
      model_.columns[size_t(section)].width = width;
      if (model_.source.columnResized)
        model_.source.columnResized(model_.columns[size_t(section)].property, width);
    });
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
      connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollChanged(); });
    // Told once the view is done with the change: the source rebuilds its rows then.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { Toggled(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { Toggled(index, false); });
  }

  BrowserModel& Model() { return model_; }
  const BrowserModel& Model() const { return model_; }

  // force: the columns or the source changed, which the view knows without asking for rows.
  void Reload(bool force = false) {
    // The editor goes first, because the reset takes away the cell it belongs to. Opening rows
    // waits for a zero timer, and expansionPending_ allows one timer at a time, so several reloads
    // in one turn share one pass. Code that needs the rows sooner runs ApplyExpansion() itself.
    CloseEditorQuietly();
    ++programmatic_;
    if (model_.Reload(force))
      ApplyColumns();
    --programmatic_;
    if (!expansionPending_) {
      expansionPending_ = true;
      QTimer::singleShot(0, this, [this] { ApplyExpansion(); });
    }
  }

  void ApplyColumns() {
    ++programmatic_;
    int tree = -1;
    for (size_t n = 0; n < model_.columns.size(); ++n) {
      const BrowserViewColumn& column = model_.columns[n];
      header()->resizeSection(int(n), column.width);
      setColumnHidden(int(n), column.width <= 0);
      // The arrows go to the first column that is marked for disclosure or is visible and no check
      // box; with none, to column 0. Given a check box column, a text column 100 wide and then a
      // disclosure column, the text column at 1 wins.
      if (tree < 0 && (column.disclosure || (column.width > 0 && !column.checkBox)))
        tree = int(n);
    }
    setTreePosition(std::max(tree, 0));
    --programmatic_;
  }

  // The open containers shown open; the roots decorated when any row can open.
  void ApplyExpansion() {
    expansionPending_ = false;
    ++programmatic_;
    bool anyContainer = false;
    // Goes down through open containers only, so this loop does not ask for the children of closed
    // ones. Rows are closed as well as opened to match the source, and left alone when they
    // already agree.
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
      uint32_t container = pending.back();
      pending.pop_back();
      for (uint32_t item : model_.Level(container)) {
        if (!model_.IsContainer(item))
          continue;
        anyContainer = true;
        bool open = model_.IsOpen(item);
        QModelIndex index = model_.Find(item, 0);
        if (isExpanded(index) != open)
          setExpanded(index, open);
        if (open)
          pending.push_back(item);
      }
    }
    setRootIsDecorated(anyContainer);
    ApplyScroll();
    --programmatic_;
  }

  void SetScroll(int left, int top) {
    // The wanted position is stored unclamped. If 300 is asked while the range still ends at 0,
    // the bar stays at 0, and ApplyScroll() in a later layout moves it to 300 once the range
    // reaches that far.
    wantLeft_ = left;
    wantTop_ = top;
    ++programmatic_;
    ApplyScroll();
    --programmatic_;
  }
  int ScrollLeft() const { return wantLeft_; }
  int ScrollTop() const { return wantTop_; }

  bool OpenEditor(uint32_t item, uint32_t property) {
    // A menu closed before this editor must not end it.
    ++editSerial_;
    // A waiting pass is run now, so that open containers are expanded before the cell is looked up
    // and edited.
    if (expansionPending_)
      ApplyExpansion();
    int column = model_.ColumnOf(property);
    QModelIndex index = column >= 0 ? model_.Find(item, column) : QModelIndex();
    if (index.isValid() && model_.columns[size_t(column)].menu)
      return OpenMenu(item, property, index);
    if (!index.isValid() || (model_.flags(index) & Qt::ItemIsEditable) == 0)
      return false;
    CloseEditorQuietly();
    editItem_ = item;
    editProperty_ = property;
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    if (delegate_.editor == nullptr) {
      editItem_ = editProperty_ = 0;
      return false;
    }
    delegate_.editor->setFocus();
    return true;
  }

  void CloseEditorQuietly() {
    if (editItem_ == 0)
      return;
    // Forgetting the item first makes the close quiet: the menu's handlers see 0 and report
    // nothing. The base closeEditor() is called directly for the same reason, so that editEnded is
    // not sent.
    editItem_ = editProperty_ = 0;
    if (menu_ != nullptr)
      menu_->close();
    if (delegate_.editor != nullptr)
      QTreeView::closeEditor(delegate_.editor, QAbstractItemDelegate::NoHint);
  }

  bool IsEditing() const { return editItem_ != 0; }

protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    // Tab moves to no other cell: the edit simply ends.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
      hint = QAbstractItemDelegate::NoHint;
    QTreeView::closeEditor(editor, hint);
    uint32_t item = editItem_, property = editProperty_;
    if (item == 0 || editor != delegate_.editor)
      return;
    // Cleared before the source is told, so that editEnded can open another editor without this
    // edit being in the way.
    editItem_ = editProperty_ = 0;
    std::optional<std::string> text;
    // Null text tells the source that the edit was given up: Escape arrives as RevertModelCache.
    // Enter, Tab or a loss of focus commit first and so deliver the text.
    if (hint != QAbstractItemDelegate::RevertModelCache)
      text.swap(delegate_.committed);
    delegate_.committed.reset();
    if (model_.source.editEnded)
      model_.source.editEnded(item, property, text ? &*text : nullptr);
  }

  void updateGeometries() override {
    // Qt sets the scroll bars' ranges here, which can clamp their values; the wanted position is
    // put back, and neither step counts as the user's scrolling.
    ++programmatic_;
    QTreeView::updateGeometries();
    ApplyScroll();
    --programmatic_;
  }

  void reset() override {
    ++programmatic_;
    QTreeView::reset();
    --programmatic_;
  }

  void doItemsLayout() override {
    ++programmatic_;
    QTreeView::doItemsLayout();
    ApplyScroll();
    --programmatic_;
  }

  // Keys move from the source's selection, not from Qt's current row.
  void keyPressEvent(QKeyEvent* event) override {
    static const int kMoves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    if (std::find(std::begin(kMoves), std::end(kMoves), event->key()) == std::end(kMoves) || !model_.source.isSelected) {
      QTreeView::keyPressEvent(event);
      return;
    }
    // Qt's current row may differ from the source's selection, so the topmost selected row is made
    // current without selecting it, and the base class moves from there. With no row selected,
    // Qt's own current row is the start.
    QModelIndex from;
    for (QModelIndex row = model_.index(0, 0, {}); row.isValid() && !from.isValid(); row = indexBelow(row))
      if (model_.source.isSelected(model_.ItemOf(row)))
        from = row;
    if (from.isValid())
      selectionModel()->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
    QTreeView::keyPressEvent(event);
    QModelIndex to = currentIndex();
    // A key that leaves the row where it was, such as Up on the first row, is not reported.
    if (!to.isValid() || (from.isValid() && to.row() == from.row() && to.parent() == from.parent()))
      return;
    if (model_.source.keySelected)
      model_.source.keySelected(model_.ItemOf(to), (event->modifiers() & Qt::ShiftModifier) != 0);
    scrollTo(to);
    viewport()->update();
  }

  void dragEnterEvent(QDragEnterEvent* event) override { AnswerDrag(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { AnswerDrag(event); }
  void dragLeaveEvent(QDragLeaveEvent*) override {}
  void dropEvent(QDropEvent* event) override {
    uint32_t item = 0;
    DragContent drag = ContentOf(event, item);
    if (!model_.source.dragOver || !model_.source.dragOver(drag, item)) {
      event->ignore();
      return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (model_.source.dropped)
      model_.source.dropped(drag, item);
  }

  void resizeEvent(QResizeEvent* event) override {
    QTreeView::resizeEvent(event);
    SendBoundsChanged(view_, *this);
  }

  // A selected row is filled across the whole width, past its last column too.
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    uint32_t item = model_.ItemOf(index);
    if (model_.source.isSelected && model_.source.isSelected(item))
      painter->fillRect(QRect(0, option.rect.y(), viewport()->width(), option.rect.height()), QColor(179, 209, 255));
    QTreeView::drawRow(painter, option, index);
  }

  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      ShowItemHelp(static_cast<QHelpEvent*>(event));
      return true;
    }
    return QTreeView::viewportEvent(event);
  }

  void paintEvent(QPaintEvent* event) override {
    QTreeView::paintEvent(event);
    // The owner's overlay (default text, watermark) in the coordinates of the whole view.
    QPainter painter(viewport());
    // The painter starts at the viewport's corner. With a viewport 20 pixels below the view's top,
    // shifting by -20 makes view y 30 land on viewport y 10, while the update area is shifted by
    // +20. Painting stays clipped to the viewport, so the overlay does not cover the header.
    QPoint offset = viewport()->mapTo(this, QPoint(0, 0));
    painter.translate(-offset.x(), -offset.y());
    QRect area = event->region().boundingRect().translated(offset);
    SendDrawEvent(view_, painter, width(), height(), {area.x(), area.y(), area.width(), area.height()});
  }

private:
  // The choices under the cell, the chosen one ticked. Not modal: the view's owner hears of
  // the choice, or of the menu closed without one, when it comes.
  bool OpenMenu(uint32_t item, uint32_t property, const QModelIndex& index) {
    if (!model_.source.cell)
      return false;
    BrowserViewCell cell = model_.source.cell(item, property);
    if (cell.menu.empty())
      return false;
    CloseEditorQuietly();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Choices count from 1, so a chosen value of 0 ticks none. With three entries and chosen 2,
    // the entry at n = 1 gets the tick, and picking the last one sends 3 to menuChosen.
    for (size_t n = 0; n < cell.menu.size(); ++n) {
      QAction* action = menu->addAction(FromUtf8(cell.menu[n]));
      // Only the chosen one shows a tick; the others no empty box.
      action->setCheckable(int(n) + 1 == cell.chosen);
      action->setChecked(int(n) + 1 == cell.chosen);
      action->setData(int(n) + 1);
    }
    editItem_ = item;
    editProperty_ = property;
    menu_ = menu;
    // A chosen item hides the menu before it is triggered: the end waits for the choice.
    const int serial = editSerial_;
    // The serial ties both handlers to this menu. If OpenEditor() has run since, the numbers
    // differ and a late signal does not end the newer edit.
    connect(menu, &QMenu::triggered, this, [this, serial](QAction* action) {
      if (serial != editSerial_ || editItem_ == 0)
        return;
      uint32_t chosenItem = editItem_, chosenProperty = editProperty_;
      // Clearing the item here also silences the timer started by aboutToHide, so a choice is not
      // followed by editEnded.
      editItem_ = editProperty_ = 0;
      if (model_.source.menuChosen)
        model_.source.menuChosen(chosenItem, chosenProperty, action->data().toInt());
      viewport()->update();
    });
    connect(menu, &QMenu::aboutToHide, this, [this, serial] {
      QTimer::singleShot(0, this, [this, serial] {
        if (serial != editSerial_ || editItem_ == 0)
          return;
        uint32_t endedItem = editItem_, endedProperty = editProperty_;
        editItem_ = editProperty_ = 0;
        if (model_.source.editEnded)
          model_.source.editEnded(endedItem, endedProperty, nullptr);
      });
    });
    QRect rect = visualRect(index);
    menu->popup(viewport()->mapToGlobal(rect.bottomLeft()));
    return true;
  }

  DragContent ContentOf(const QDropEvent* event, uint32_t& item) const {
    // The row is found in viewport coordinates, but the drag content carries the point in those of
    // the window's content view, or in the viewport's when there is no such widget. Empty space
    // gives item 0.
    QPoint at = event->position().toPoint();
    item = model_.ItemOf(indexAt(at));
    Window* window = view_->GetWindow();
    QWidget* content = window != nullptr ? NativeWidget(window->GetContentView()) : nullptr;
    QPoint local = content != nullptr ? content->mapFromGlobal(viewport()->mapToGlobal(at)) : at;
    return MakeDragContent(event, Point{local.x(), local.y()});
  }

  void AnswerDrag(QDragMoveEvent* event) {
    uint32_t item = 0;
    DragContent drag = ContentOf(event, item);
    if (model_.source.dragOver && model_.source.dragOver(drag, item)) {
      event->setDropAction(Qt::CopyAction);
      event->accept();
    } else {
      event->ignore();
    }
  }

  void ApplyScroll() {
    ++programmatic_;
    horizontalScrollBar()->setValue(wantLeft_);
    verticalScrollBar()->setValue(wantTop_);
    --programmatic_;
  }

  void ScrollChanged() {
    if (programmatic_ > 0)
      return;
    wantLeft_ = horizontalScrollBar()->value();
    wantTop_ = verticalScrollBar()->value();
    if (model_.source.scrolled)
      model_.source.scrolled(wantLeft_, wantTop_);
  }

  void Toggled(const QModelIndex& index, bool open) {
    if (programmatic_ > 0)
      return;
    // The id is kept, not the index, which a reload may make invalid before the timer fires. If
    // the source reloads in containerToggled, the waiting expansion is run at once, without a
    // further turn of the event loop.
    uint32_t item = model_.ItemOf(index);
    QTimer::singleShot(0, this, [this, item, open] {
      if (model_.source.containerToggled)
        model_.source.containerToggled(item, open);
      if (expansionPending_)
        ApplyExpansion();
    });
  }

  void ShowItemHelp(QHelpEvent* help) {
    QModelIndex index = indexAt(help->pos());
    std::string text;
    if (index.isValid() && model_.source.cell) {
      uint32_t item = model_.ItemOf(index), property = model_.PropertyOf(index);
      text = model_.source.cell(item, property).text;
      QRect cell = visualRect(index);
      // Text that fits its cell needs no help. In a cell 100 wide, a text of 90 plus 8 fits and is
      // dropped, while 95 gives 103 and is kept.
      if (fontMetrics().horizontalAdvance(FromUtf8(text)) + 8 <= cell.width())
        text.clear();
      // False from itemHelp means no help at all, not even the view's own tag; an empty text falls
      // through to that tag.
      if (model_.source.itemHelp && !model_.source.itemHelp(item, property, text)) {
        QToolTip::hideText();
        return;
      }
      if (!text.empty()) {
        QToolTip::showText(help->globalPos(), FromUtf8(text), viewport(), cell);
        return;
      }
    }
    std::string own = view_->GetHelpTag();
    if (own.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), FromUtf8(own), viewport());
  }

  View* view_;
  BrowserModel model_;
  BrowserDelegate delegate_;
  // Above 0 while code changes the view; the scroll, resize and toggle handlers report nothing
  // then. Raise and lower it in pairs.
  int programmatic_ = 0;
  bool expansionPending_ = false;
  int wantLeft_ = 0;
  int wantTop_ = 0;
  // 0 when nothing is edited; an open menu counts as an edit too.
  uint32_t editItem_ = 0;
  uint32_t editProperty_ = 0;
  QPointer<QMenu> menu_;
  int editSerial_ = 0;
};

// Null for an invalid view or one with another kind of widget; the calls below then do nothing, or
// answer 0 or false.
DataBrowserWidget* BrowserOf(const View* view) {
  return View::IsValid(view) ? dynamic_cast<DataBrowserWidget*>(NativeWidget(view)) : nullptr;
}

}  // namespace

QWidget* MakeDataBrowserWidget(View* view, QWidget* parent) { return new DataBrowserWidget(view, parent); }

void SetBrowserViewSource(View* view, BrowserViewSource source) {
  if (DataBrowserWidget* browser = BrowserOf(view)) {
    bool drops = bool(source.dragOver);
    browser->Model().source = std::move(source);
    // Drags over the rows reach the viewport, which then hides them from the window.
    browser->setAcceptDrops(drops);
    browser->viewport()->setAcceptDrops(drops);
    browser->Reload(true);
  }
}

void SetBrowserViewColumns(View* view, const std::vector<BrowserViewColumn>& columns) {
  DataBrowserWidget* browser = BrowserOf(view);
  if (browser == nullptr)
    return;
  // Same means equal properties in equal order: 1, 2, 3 against 1, 3, 2 is a change. With the same
  // set the rows, their expansion and an open editor are kept; otherwise a forced reload follows.
  bool sameSet = columns.size() == browser->Model().columns.size();
  for (size_t n = 0; sameSet && n < columns.size(); ++n)
    sameSet = columns[n].property == browser->Model().columns[n].property;
  browser->Model().columns = columns;
  if (sameSet) {
    browser->ApplyColumns();
    browser->Model().headerDataChanged(Qt::Horizontal, 0, int(columns.size()) - 1);
    browser->viewport()->update();
  } else {
    browser->Reload(true);
  }
}

void ReloadBrowserView(View* view) {
  if (DataBrowserWidget* browser = BrowserOf(view))
    browser->Reload();
}

void RefreshBrowserView(View* view) {
  if (DataBrowserWidget* browser = BrowserOf(view))
    browser->viewport()->update();
}

void SetBrowserViewScroll(View* view, int left, int top) {
  if (DataBrowserWidget* browser = BrowserOf(view))
    browser->SetScroll(left, top);
}

// Gives the wanted position, which may lie beyond the bars' range until the rows are laid out.
// Either pointer may be null.
void GetBrowserViewScroll(const View* view, int* left, int* top) {
  DataBrowserWidget* browser = BrowserOf(view);
  if (left != nullptr)
    *left = browser != nullptr ? browser->ScrollLeft() : 0;
  if (top != nullptr)
    *top = browser != nullptr ? browser->ScrollTop() : 0;
}

void SetBrowserViewScrollBars(View* view, bool horizontal, bool vertical) {
  if (DataBrowserWidget* browser = BrowserOf(view)) {
    // The bars are fixed on or off, not shown as needed, so the number of rows does not change the
    // viewport's size.
    browser->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    browser->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

void SetBrowserViewSorting(View* view, bool clickable, uint32_t property, bool ascending) {
  DataBrowserWidget* browser = BrowserOf(view);
  if (browser == nullptr)
    return;
  QHeaderView* header = browser->header();
  header->setSectionsClickable(clickable);
  int column = browser->Model().ColumnOf(property);
  // Sorting is not enabled in the tree, so the indicator only shows an order; the rows stay in the
  // order the source's children callback gave them. Property 0 or an unknown one hides it.
  header->setSortIndicatorShown(clickable && property != 0 && column >= 0);
  if (column >= 0)
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

bool OpenBrowserViewEditor(View* view, uint32_t item, uint32_t property) {
  DataBrowserWidget* browser = BrowserOf(view);
  return browser != nullptr && browser->OpenEditor(item, property);
}

void CloseBrowserViewEditor(View* view) {
  if (DataBrowserWidget* browser = BrowserOf(view))
    browser->CloseEditorQuietly();
}

bool IsBrowserViewEditing(const View* view) {
  DataBrowserWidget* browser = BrowserOf(view);
  return browser != nullptr && browser->IsEditing();
}

uint32_t BrowserViewItemAt(const View* view, Point local) {
  DataBrowserWidget* browser = BrowserOf(view);
  if (browser == nullptr)
    return 0;
  // The point is in the coordinates of the whole view, header included, while indexAt() counts
  // from the viewport's corner. A point on no row gives 0.
  QPoint inViewport = browser->viewport()->mapFrom(browser, QPoint(local.x, local.y));
  return browser->Model().ItemOf(browser->indexAt(inViewport));
}

}  // namespace platform::ui
