-- An order line names the requisition line it was taken from (0 = none, or a
-- brand the requisition did not name), so a line's ordered quantity is read
-- from its own order lines and not from every line of its requisition.
ALTER TABLE tbInvPODetails ADD COLUMN RIVSequenceNumber integer NOT NULL DEFAULT 0;
CREATE INDEX ix_tbInvPODetails_RIVLine ON tbInvPODetails (RIVRecordNumber, RIVSequenceNumber, ItemID);
-- The brands of a generic, for the requisition-line picker and the link above.
CREATE INDEX ix_tbInvMaster_GenericID ON tbInvMaster (GenericID);
