#pragma once
// The grid control: a table of text cells with a number of rows and columns
// fixed at design, of which the first FixedRows rows and FixedCols columns
// are fixed (shown as headers, never selected). The code works on the
// current cell, chosen by Row and Col, through Text; column widths are set
// and read back in twips, and ColAlignment aligns a column's cells outside
// the fixed rows. Grid lines are shown, the selection is highlighted and
// the text is Courier New 9.75 points unless the design names another font.

#include "runtime/control.h"

#include <QFont>
#include <QString>
#include <vector>

class QTableWidget;

namespace rt {

struct GridDesign {
    int rows = 2;
    int cols = 2;
    int fixedRows = 1;
    int fixedCols = 1;
    QString fontFamily = QStringLiteral("Courier New");
    double fontPoints = 9.75;
    int32_t foreColor = kSystemButtonText;
    int32_t backColor = 0x00FFFFFF;
};

class Grid : public Control {
public:
    // Column alignments, as the platform numbers them.
    static constexpr int AlignLeft = 0;
    static constexpr int AlignRight = 1;
    static constexpr int AlignCenter = 2;

    Grid(QWidget* container, const GridDesign& design);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }

    // The current cell. A row or column outside the grid is an invalid
    // property value.
    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int row);
    void setCol(int col);

    // The text of the current cell.
    QString text() const;
    void setText(const QString& text);

    // Width of a column in twips, reported as it was set.
    double colWidth(int col) const;
    void setColWidth(int col, double twips);

    // Alignment of a column's cells below the fixed rows.
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    QFont font() const;

private:
    void checkCol(int col) const;
    void moveCurrent();
    void applyAlignment(int col);

    QTableWidget* table_;
    int rows_, cols_, fixedRows_, fixedCols_;
    int row_ = 0, col_ = 0;
    std::vector<double> colWidths_;
    std::vector<int> alignments_;
};

}  // namespace rt
