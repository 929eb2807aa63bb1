-- Indexes in the order the lists show their rows, so that a list's first
-- rows are read from an index instead of waiting for a sort of every row
-- it holds. SQLite ends every index with the row key (StockCardID,
-- RecordNumber), so its indexes leave that column out; PostgreSQL names it.
--
-- The stock card of a location (ORDER BY TransDate, StockCardID): its
-- first 1,000 of 105,000 lines in 1.6 ms instead of 544 ms on SQLite.
-- PostgreSQL takes the index for a statement planned for its first rows
-- (a cursor, a LIMIT); planned for all its rows it still sorts them.
-- @sqlite
CREATE INDEX ix_tbInvStockCard_LocDate ON tbInvStockCard (LocationID, TransDate);
-- @postgres
CREATE INDEX ix_tbInvStockCard_LocDate ON tbInvStockCard (LocationID, TransDate, StockCardID);
-- The stock card of one item at a location comes in the same order without
-- a sort, and with the columns the card shows from the index alone, not
-- from a table page a line (300 cards 0.044-0.06 -> 0.013-0.029 ms each).
-- It takes the place of the index without them, whose users (the balance
-- and last-movement look-ups of postings, consumption sums, the last
-- receipt of the product search) keep their plans: they name the same
-- leading columns.
DROP INDEX ix_tbInvStockCard_LocItemDate;
CREATE INDEX ix_tbInvStockCard_LocItemDate ON tbInvStockCard (LocationID, ItemID, TransDate, StockCardID)
    INCLUDE (SummaryCode, RefNum, Quantity, Balance, TargetLocationID, UserID);
-- The order pickers (a supplier's orders open for receiving, ORDER BY
-- OrderDate, RecordNumber) and the supplier's invoice list (newest first,
-- ORDER BY TransDate DESC, RecordNumber DESC) come in index order, with no
-- sort of the rows of a day.
DROP INDEX ix_tbInvPOHeader_SupplierDate;
CREATE INDEX ix_tbInvPOHeader_SupplierDate ON tbInvPOHeader (SupplierID, OrderDate, RecordNumber);
DROP INDEX ix_tbInvRRHeader_SupplierDate;
CREATE INDEX ix_tbInvRRHeader_SupplierDate ON tbInvRRHeader (SupplierID, TransDate, RecordNumber);
-- @both
-- Products by name and description: the product pick list, the product
-- master list by name (ORDER BY ItemName, ItemDesc, ItemID), a location's
-- products by description and the selling-price proposals, which all list
-- in this order.
CREATE INDEX ix_tbInvMaster_NameDesc ON tbInvMaster (ItemName, ItemDesc, ItemID);
-- The receiving save holds the open lines of the report's orders that have
-- its items: SQLite found them through the index on the item, every open
-- line of the item on any order, as many more as back orders accumulate.
-- With the item beside the order in the index of open lines, it reads the
-- order's lines of those items and no others (beside 100,000 back-order
-- lines of the report's items 380 -> 3 ms). PostgreSQL reads it by the
-- order where the statement gives the orders as values to look up
-- (RecordNumber = ANY (ARRAY(...))). The index keeps serving whether an
-- order has lines open for receiving, read from it alone.
DROP INDEX ix_tbInvPODetails_OpenLines;
CREATE INDEX ix_tbInvPODetails_OpenLines ON tbInvPODetails (RecordNumber, ItemID, OrderStatus, RePONumber);
--
-- Lists served by earlier indexes: the requisition list
-- (ix_tbInvRIVHeader_UserRecord), the order list
-- (ix_tbInvPOHeader_DateRecord), the product master by code and a
-- location's products by code (the keys). The pending receiving and return
-- lists read only the documents not yet posted (ix_tbInvRRHeader_Pending),
-- and the code-table lists, the divisions and the look-up dialogs read
-- tables of tens of rows: a sort of those costs less than an index to keep. A
-- location's products by supplier or by class are in the order of another
-- table's names, which no index of the products can give.
