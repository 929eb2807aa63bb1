-- A location's item rows whose price of either kind waits for no new one:
-- the computation of selling prices drops the proposals of those rows first,
-- and reads them from here instead of every row of the location (none while
-- the whole location waits, as after a large receipt). The condition is the
-- one the computation's statements name, so that both engines take it.
CREATE INDEX ix_tbInvent_PriceSettled ON tbInvent (LocationID, ItemID, PriceStatusIn, PriceStatusOut)
    WHERE COALESCE(PriceStatusIn, '') <> 'N' OR COALESCE(PriceStatusOut, '') <> 'N';
