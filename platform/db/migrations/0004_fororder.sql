-- The for-order listing finds each item's latest requisition line.
CREATE INDEX ix_tbInvRIVDetails_ItemID ON tbInvRIVDetails (ItemID, RecordNumber);
