-- A requisition line's order figures (quantity, packing, order number,
-- status) are read from the index that finds its order lines, without the
-- order lines' rows; PostgreSQL then takes it over the narrower index on
-- the requisition alone, which reads ten rows where one is linked (a month
-- of lines with their figures 1.25 -> 0.75 s). That narrower index is the
-- wider one's prefix and goes, so an order save writes no more indexes.
-- SQLite measured no gain from the wider index and keeps its own.
DROP INDEX ix_tbInvPODetails_RIVRecordNumber;
-- @postgres
DROP INDEX ix_tbInvPODetails_RIVLine;
CREATE INDEX ix_tbInvPODetails_RIVLine ON tbInvPODetails (RIVRecordNumber, RIVSequenceNumber, ItemID)
    INCLUDE (OrderStatus, Quantity, Packing, PONumber);
