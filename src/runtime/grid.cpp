/*
 * Drives a QTableWidget as a grid whose size and fixed cells are set at construction and whose
 * text is read and written through one current cell. The constructor checks the design, styles the
 * table and gives every position an item, which the later text and alignment calls rely on. The
 * current position is held in row_ and col_: the setters push it to the table, and the table's
 * signal brings the player's moves back. Column widths and alignments are kept beside the table
 * and answered from there.
 */
#include "runtime/grid.h"

#include "runtime/failure.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>

namespace rt {

namespace {

// The width a column has until the code sets one.
constexpr double kDefaultColWidth = 960;

// Any value other than right or centre falls to left; all three results are centred vertically.
Qt::Alignment qtAlignment(int alignment) {
    switch (alignment) {
    case Grid::AlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    case Grid::AlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// The vectors are sized before the body checks the design, so a negative column count is raised to
// 0 here rather than turning into a huge size_t.
Grid::Grid(QWidget* container, const GridDesign& design)
    : Control(new QTableWidget(container)),
      rows_(design.rows),
      cols_(design.cols),
      fixedRows_(design.fixedRows),
      fixedCols_(design.fixedCols),
      colWidths_(size_t(std::max(0, design.cols)), kDefaultColWidth),
      alignments_(size_t(std::max(0, design.cols)), AlignLeft) {
    // At least one cell must lie outside the fixed ones: 2 rows with 1 fixed pass, 2 rows with 2
    // fixed throw. The starting cell set below depends on this.
    if (rows_ < 1 || cols_ < 1 || fixedRows_ < 0 || fixedCols_ < 0 || fixedRows_ >= rows_ || fixedCols_ >= cols_)
        throw Failure(codes::InvalidProperty);
    table_ = static_cast<QTableWidget*>(widget());
    table_->setRowCount(rows_);
    table_->setColumnCount(cols_);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setShowGrid(true);
    table_->setGridStyle(Qt::SolidLine);
    table_->setWordWrap(false);
    // A cell too narrow for its text cuts it off at the cell's edge, as the
    // platform's grid does, instead of shortening it to "...".
    table_->setTextElideMode(Qt::ElideNone);
    table_->setStyleSheet(QStringLiteral("QTableView::item { padding: 0px 1px; }"));
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QFont f(design.fontFamily);
    f.setPointSizeF(design.fontPoints);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setStyleHint(QFont::TypeWriter);
    table_->setFont(f);

    QPalette palette = table_->palette();
    palette.setColor(QPalette::Base, colorFromValue(design.backColor));
    palette.setColor(QPalette::Text, colorFromValue(design.foreColor));
    table_->setPalette(palette);

    // Rows as high as a line of the grid's font with a little air, like the
    // platform's grid; the user does not resize them.
    const int rowHeight = QFontMetrics(f).height() + 2;
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With no minimum, the header does not hold a very narrow column at a larger width.
    table_->horizontalHeader()->setMinimumSectionSize(0);

    const QColor fixedBack = QApplication::palette().color(QPalette::Button);
    const QColor fixedText = QApplication::palette().color(QPalette::ButtonText);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            auto* item = new QTableWidgetItem;
            // Either condition is enough: in a 2 by 2 grid with one fixed row and one fixed
            // column, only cell (1, 1) is selectable.
            if (r < fixedRows_ || c < fixedCols_) {
                // Fixed cells are headers: shaded, never selected.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixedBack);
                item->setForeground(fixedText);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            item->setTextAlignment(qtAlignment(AlignLeft));
            // The table takes ownership of the item.
            table_->setItem(r, c, item);
        }
    }
    for (int c = 0; c < cols_; ++c) table_->setColumnWidth(c, pixelsFromTwips(kDefaultColWidth));

    // The current cell starts at the first cell outside the fixed rows and
    // columns, and follows the player's clicks and arrow keys.
    row_ = fixedRows_;
    col_ = fixedCols_;
    moveCurrent();
    // Connected after the first moveCurrent, so row_ and col_ are set directly above. Qt reports
    // -1 when there is no current cell; the last valid position is then kept, so text() still has
    // an item to read.
    QObject::connect(table_, &QTableWidget::currentCellChanged, table_, [this](int r, int c, int, int) {
        if (r >= 0) row_ = r;
        if (c >= 0) col_ = c;
    });
}

// The current cell is the selection, highlighted, as the platform's grid
// shows it.
void Grid::moveCurrent() { table_->setCurrentCell(row_, col_); }

// Fixed rows are accepted too: with 2 rows, 0 and 1 pass and 2 throws. The check comes first, so a
// refused value leaves the current cell where it was.
void Grid::setRow(int row) {
    if (row < 0 || row >= rows_) throw Failure(codes::InvalidProperty, QStringLiteral("Valore di riga non valido."));
    row_ = row;
    moveCurrent();
}

void Grid::setCol(int col) {
    if (col < 0 || col >= cols_) throw Failure(codes::InvalidProperty, QStringLiteral("Valore di colonna non valido."));
    col_ = col;
    moveCurrent();
}

// The item is not null because the constructor filled every cell and row_ and col_ stay within the
// grid.
QString Grid::text() const { return table_->item(row_, col_)->text(); }

void Grid::setText(const QString& text) { table_->item(row_, col_)->setText(text); }

// Runs before a column is used as a vector index, where -1 cast to size_t would point far outside.
void Grid::checkCol(int col) const {
    if (col < 0 || col >= cols_) throw Failure(codes::InvalidProperty, QStringLiteral("Indice di colonna non valido."));
}

double Grid::colWidth(int col) const {
    checkCol(col);
    return colWidths_[size_t(col)];
}

void Grid::setColWidth(int col, double twips) {
    checkCol(col);
    checkLength(twips);
    // The twips are kept because the table holds whole pixels, from which the exact value could
    // not be read back.
    colWidths_[size_t(col)] = twips;
    table_->setColumnWidth(col, pixelsFromTwips(twips));
}

int Grid::colAlignment(int col) const {
    checkCol(col);
    return alignments_[size_t(col)];
}

void Grid::setColAlignment(int col, int alignment) {
    checkCol(col);
    // Refused here because qtAlignment would quietly show an unknown value as left while
    // colAlignment reported it unchanged.
    if (alignment != AlignLeft && alignment != AlignRight && alignment != AlignCenter)
        throw Failure(codes::InvalidProperty);
    alignments_[size_t(col)] = alignment;
    applyAlignment(col);
}

// For a fixed column the alignment is stored and reported, but its cells keep the left alignment
// given at construction.
void Grid::applyAlignment(int col) {
    if (col < fixedCols_) return;
    for (int r = fixedRows_; r < rows_; ++r)
        table_->item(r, col)->setTextAlignment(qtAlignment(alignments_[size_t(col)]));
}

QFont Grid::font() const { return table_->font(); }

}  // namespace rt
