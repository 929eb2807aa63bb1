-- Indexes the price-list and formulary reports read by.
-- The proof list from the item master reads one item's price changes over
-- a period at every location.
CREATE INDEX ix_tbInvChangePrice_ItemDate ON tbInvChangePrice (ItemID, ChangeDate);

-- The for-order reports join their two work tables item by item within a
-- session.
CREATE INDEX ix_tbInvRptFormulary_SessionItem ON tbInvRptFormulary (SessionKey, ItemID);
