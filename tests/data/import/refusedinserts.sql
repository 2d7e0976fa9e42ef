-- The store refuses an edge of confidence 'bad'.
ALTER TABLE edge ADD CONSTRAINT trusted CHECK (edgeconfidence <> 'bad');
