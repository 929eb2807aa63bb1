-- Whether an order still has lines open for receiving is read from this
-- index alone, without the lines' rows.
CREATE INDEX ix_tbInvPODetails_OpenLines ON tbInvPODetails (RecordNumber, OrderStatus, RePONumber);
