-- The for-order listing finds each item's latest requisition line.
CREATE INDEX ix_tbInvRIVDetails_ItemID ON tbInvRIVDetails (ItemID, RecordNumber);
-- The for-order listing sums a location's open order lines.
CREATE INDEX ix_tbInvPODetails_LocationItem ON tbInvPODetails (LocationID, ItemID);
